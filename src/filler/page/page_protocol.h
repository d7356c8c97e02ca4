#pragma once

#include <QLatin1StringView>
#include <QList>

// What passes between the program and the page function (page_filler.js):
// one JSON request, with the operation under "op", and one JSON answer. The
// page script reads and writes these same keys; test_page_protocol holds
// the two to each other.
namespace Scrivolt::PageProtocol {

namespace Op {
inline constexpr QLatin1StringView Read{"read"};
inline constexpr QLatin1StringView Assign{"assign"};
inline constexpr QLatin1StringView Check{"check"};
inline constexpr QLatin1StringView Stop{"stop"};
inline constexpr QLatin1StringView Undo{"undo"};
} // namespace Op

namespace Key {
// In requests.
inline constexpr QLatin1StringView Op{"op"};
inline constexpr QLatin1StringView Token{"token"};
inline constexpr QLatin1StringView Tags{"tags"};
inline constexpr QLatin1StringView Watch{"watch"};
inline constexpr QLatin1StringView Again{"again"};
inline constexpr QLatin1StringView ChangesOnly{"changesOnly"};
inline constexpr QLatin1StringView Learned{"learned"};
inline constexpr QLatin1StringView Fields{"fields"};
inline constexpr QLatin1StringView Values{"values"};
inline constexpr QLatin1StringView PasswordBoxesOnly{"passwordBoxesOnly"};
inline constexpr QLatin1StringView OwnOriginOnly{"ownOriginOnly"};
inline constexpr QLatin1StringView Choices{"choices"};
// In answers; a read answers with its token, tags, fields and learned too.
inline constexpr QLatin1StringView PasswordBoxes{"passwordBoxes"};
inline constexpr QLatin1StringView Editors{"editors"};
inline constexpr QLatin1StringView Checking{"checking"};
inline constexpr QLatin1StringView NotFilled{"notFilled"};
inline constexpr QLatin1StringView Outcome{"outcome"};
inline constexpr QLatin1StringView Written{"written"};
inline constexpr QLatin1StringView Remembered{"remembered"};
inline constexpr QLatin1StringView LeftFor{"leftFor"};
inline constexpr QLatin1StringView Filled{"filled"};
inline constexpr QLatin1StringView Pending{"pending"};
inline constexpr QLatin1StringView BoxesTaken{"boxesTaken"};
inline constexpr QLatin1StringView Stopped{"stopped"};
inline constexpr QLatin1StringView Restored{"restored"};
} // namespace Key

// The outcome of an assignment.
namespace Outcome {
inline constexpr QLatin1StringView Completed{"completed"};
inline constexpr QLatin1StringView Refused{"refused"};
inline constexpr QLatin1StringView Changed{"changed"};
} // namespace Outcome

// One operation with every key of its request and of its answer.
struct Message
{
    QLatin1StringView op;
    QList<QLatin1StringView> request;
    QList<QLatin1StringView> answer;
};

inline QList<Message> messages()
{
    return {
        {Op::Read,
         {Key::Op, Key::Token, Key::Tags, Key::Watch, Key::Again, Key::ChangesOnly, Key::Learned},
         {Key::Token, Key::Tags, Key::Fields, Key::PasswordBoxes, Key::Editors, Key::Checking,
          Key::Learned, Key::NotFilled}},
        {Op::Assign,
         {Key::Op, Key::Token, Key::Fields, Key::Values, Key::PasswordBoxesOnly, Key::OwnOriginOnly,
          Key::Choices, Key::Learned},
         {Key::Outcome, Key::Written, Key::Editors, Key::NotFilled, Key::Checking,
          Key::Remembered, Key::LeftFor}},
        {Op::Check, {Key::Op}, {Key::Filled, Key::NotFilled, Key::Pending, Key::BoxesTaken}},
        {Op::Stop, {Key::Op}, {Key::Stopped}},
        {Op::Undo, {Key::Op}, {Key::Restored}},
    };
}

} // namespace Scrivolt::PageProtocol

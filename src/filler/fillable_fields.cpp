#include "filler/fillable_fields.h"

using namespace Qt::StringLiterals;

namespace Scrivolt {

const QStringList &fillableTags()
{
    static const QStringList tags = {u"INPUT"_s, u"TEXTAREA"_s, u"PASSWORD"_s, u"SELECT"_s};
    return tags;
}

} // namespace Scrivolt

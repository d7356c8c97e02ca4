#include "profiles/widgets/article_editor_dialog.h"

#include "platform/list_box.h"
#include "platform/widgets/widget_twips.h"
#include "profiles/editor_mode.h"
#include "profiles/profile_file.h"
#include "profiles/profile_save.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace Scrivolt {

namespace {

// Where each field's label and box stand. The labels were numbered in the
// order they were drawn, not by field, so their numbers skip 14 and run to 21.
struct FieldPlace
{
    int labelNumber;
    int labelLeft;
    int labelTop;
    Twips::Rect box;
    bool severalLines;
};

constexpr std::array<FieldPlace, ProfileFieldCount> FieldPlaces{{
    {1, 120, 180, {900, 120, 5295, 315}, false},
    {2, 120, 540, {900, 480, 5295, 675}, true},
    {3, 120, 1200, {900, 1200, 5295, 975}, true},
    {4, 120, 2280, {1140, 2220, 5055, 315}, false},
    {5, 120, 2820, {1140, 2760, 1815, 315}, false},
    {6, 3240, 2820, {4260, 2760, 1935, 345}, false},
    {7, 120, 3180, {1140, 3120, 5055, 315}, false},
    {8, 120, 3540, {1140, 3480, 5055, 285}, false},
    {9, 120, 3840, {1140, 3780, 5055, 285}, false},
    {10, 120, 4140, {1140, 4080, 5055, 285}, false},
    {21, 120, 4440, {1140, 4380, 5055, 285}, false},
    {20, 120, 4740, {1140, 4680, 5055, 285}, false},
    {11, 120, 5040, {1140, 4980, 5055, 285}, false},
    {12, 120, 5340, {1140, 5280, 1995, 285}, false},
    {13, 3300, 5340, {3960, 5280, 2235, 285}, false},
    {16, 120, 5640, {1140, 5580, 1995, 285}, false},
    {15, 3300, 5640, {3960, 5580, 2235, 255}, false},
    {17, 120, 5940, {1140, 5880, 5055, 795}, true},
    {18, 120, 6840, {1140, 6780, 1995, 285}, false},
    {19, 3360, 6840, {4260, 6780, 1935, 255}, false},
}};

// The dialog's size as the layout has it; the author may make it larger or,
// on a small screen, smaller.
constexpr int ClientWidth = 6375;
constexpr int ClientHeight = 7875;
// The boxes and their labels stand above this line, OK and Cancel below it.
constexpr int FieldsHeight = 7140;
// The article's box takes the height the dialog gains; everything below its
// top moves down with it, and the boxes that reach the right edge take the
// width.
constexpr int ArticleTop = 1200;
constexpr int RightEdge = 6195;
constexpr Twips::Rect OkPlace{1680, 7380, 975, 315};
constexpr Twips::Rect CancelPlace{3780, 7380, 975, 315};

// A one-pixel horizontal rule drawn with a pen of its own, so that it can be
// dotted and coloured as a frame line cannot.
class HorizontalRule final : public QWidget
{
public:
    HorizontalRule(const QColor &colour, Qt::PenStyle style, QWidget *parent)
        : QWidget(parent), m_colour(colour), m_style(style)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(m_colour, 1, m_style));
        painter.drawLine(0, 0, width() - 1, 0);
    }

private:
    QColor m_colour;
    Qt::PenStyle m_style;
};

// A box for a field of several lines. Shift+Enter makes the same line break
// as Enter: the toolkit's own Shift+Enter puts in a Unicode line separator,
// which would reach the file and every web form as a stray character. A line
// separator read from a file stays as it is.
class MultiLineBox final : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (lineBreak && event->modifiers().testFlag(Qt::ShiftModifier)) {
            QKeyEvent plain(event->type(), event->key(),
                            event->modifiers() & ~Qt::KeyboardModifiers(Qt::ShiftModifier),
                            event->text(), event->isAutoRepeat(), event->count());
            QPlainTextEdit::keyPressEvent(&plain);
            event->setAccepted(plain.isAccepted());
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

// A rule from (left, y) to (right, y), in twips, made longer by `wider` pixels.
void placeRule(QWidget *rule, int left, int right, int y, int wider = 0, int lower = 0)
{
    const int x = Twips::toPixels(left);
    rule->setGeometry(x, Twips::toPixels(y) + lower, Twips::toPixels(right) - x + 1 + wider, 1);
}

// The area the fields scroll in. The dialog brings a box reached with Tab
// into view as a whole, where the toolkit's area would show only its text
// cursor and some room around it.
class FieldsArea final : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

// The labels, boxes and rule of the twenty fields, at their places in twips
// when the form has its first size. A larger form gives its extra height to
// the article's box and its extra width to the boxes at the right edge,
// which also give up the room of a scroll bar when the form is too short for
// the dialog.
class FieldsForm final : public QWidget
{
public:
    using QWidget::QWidget;

    void addBox(QWidget *box, const Twips::Rect &place, bool article)
    {
        m_boxes.append({box, place, article});
    }
    void addLabel(QWidget *label, int left, int top) { m_labels.append({label, left, top}); }
    void setRule(QWidget *rule) { m_rule = rule; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int wider = width() - Twips::toPixels(ClientWidth);
        const int taller = std::max(0, height() - Twips::toPixels(FieldsHeight));
        for (const Box &box : std::as_const(m_boxes)) {
            QRect rect = Twips::toPixels(box.place);
            if (box.article)
                rect.setHeight(rect.height() + taller);
            else if (box.place.top > ArticleTop)
                rect.translate(0, taller);
            if (box.place.left + box.place.width >= RightEdge)
                rect.setWidth(rect.width() + wider);
            box.widget->setGeometry(rect);
        }
        for (const Label &label : std::as_const(m_labels))
            label.widget->move(Twips::toPixels(label.left),
                               Twips::toPixels(label.top) + (label.top > ArticleTop ? taller : 0));
        if (m_rule)
            placeRule(m_rule, 60, 6300, 2640, wider, taller);
    }

private:
    struct Box
    {
        QWidget *widget;
        Twips::Rect place;
        bool article;
    };
    struct Label
    {
        QWidget *widget;
        int left;
        int top;
    };
    QList<Box> m_boxes;
    QList<Label> m_labels;
    QWidget *m_rule = nullptr;
};

// The boxes show line breaks as "\n"; profile values keep CR LF.
QString toBoxText(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return value;
}

QString fromBoxText(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// The labels stand in the narrow gaps left of their boxes, laid out for a
// small, narrow font. Where the platform's font is wider, the labels take
// the largest size at which every one of them fits before its box, rather
// than running under it.
void fitLabels(const std::array<QLabel *, ProfileFieldCount> &labels)
{
    constexpr int Gap = 2;
    constexpr qreal SmallestPointSize = 6.0;
    QFont font = labels[0]->font();
    const auto fits = [&](const QFont &candidate) {
        const QFontMetrics metrics(candidate);
        for (int number = 1; number <= ProfileFieldCount; ++number) {
            const FieldPlace &place = FieldPlaces[number - 1];
            const int room =
                Twips::toPixels(place.box.left) - Twips::toPixels(place.labelLeft) - Gap;
            if (metrics.horizontalAdvance(labels[number - 1]->text()) > room)
                return false;
        }
        return true;
    };
    if (font.pointSizeF() > 0) {
        while (!fits(font) && font.pointSizeF() - 0.25 >= SmallestPointSize)
            font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    for (QLabel *label : labels) {
        label->setFont(font);
        label->adjustSize();
    }
}

} // namespace

ArticleEditorDialog::ArticleEditorDialog(ListBox &managerList, QWidget *parent)
    : FixedDialog(parent, ClientWidth, ClientHeight), m_managerList(managerList)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(tr("Information"));
    // Larger for a long article; smaller on a small screen, where the fields
    // scroll above OK and Cancel.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    setMinimumSize(Twips::toPixels(CancelPlace.left + CancelPlace.width - OkPlace.left) + 10,
                   Twips::toPixels(ClientHeight - FieldsHeight) + 60);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizeGripEnabled(true);

    m_fields = new FieldsArea(this);
    m_fields->setObjectName(QStringLiteral("fields"));
    m_fields->setFrameShape(QFrame::NoFrame);
    m_fields->setFocusPolicy(Qt::NoFocus);
    auto *form = new FieldsForm(m_fields);
    m_fields->setWidget(form);

    okButton = addButton(QStringLiteral("Command1"), tr("OK"), OkPlace);
    cancelButton = addButton(QStringLiteral("Command2"), tr("Cancel"), CancelPlace);

    std::array<QLabel *, ProfileFieldCount> labels{};
    QWidget *previous = cancelButton;
    setTabOrder(okButton, cancelButton);
    for (int number = 1; number <= ProfileFieldCount; ++number) {
        const FieldPlace &place = FieldPlaces[number - 1];

        auto *label = new QLabel(fieldLabel(number), form);
        label->setObjectName(QStringLiteral("Label%1").arg(place.labelNumber));
        label->move(Twips::toPixels(place.labelLeft), Twips::toPixels(place.labelTop));
        form->addLabel(label, place.labelLeft, place.labelTop);
        labels[number - 1] = label;

        QWidget *box = nullptr;
        if (place.severalLines) {
            auto *edit = new MultiLineBox(form);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // Tab moves on to the next box, as in every other box here.
            edit->setTabChangesFocus(true);
            box = edit;
        } else {
            auto *edit = new QLineEdit(form);
            // The toolkit's default limit of 32,767 characters would cut a
            // longer value read from the file, and OK would store it cut.
            edit->setMaxLength(std::numeric_limits<int>::max());
            if (isSecretField(ProfileField(number)))
                edit->setEchoMode(QLineEdit::Password);
            box = edit;
        }
        box->setObjectName(QStringLiteral("Text%1").arg(number));
        // A screen reader names the box by its label.
        label->setBuddy(box);
        box->setAccessibleName(fieldLabel(number));
        Twips::place(box, place.box);
        form->addBox(box, place.box, ProfileField(number) == ProfileField::Article);
        m_boxes[number - 1] = box;

        setTabOrder(previous, box);
        previous = box;
    }

    fitLabels(labels);

    auto *line1 = new HorizontalRule(Qt::blue, Qt::DotLine, form);
    line1->setObjectName(QStringLiteral("Line1"));
    placeRule(line1, 60, 6300, 2640);
    form->setRule(line1);
    m_line2 = new HorizontalRule(palette().color(QPalette::WindowText), Qt::SolidLine, this);
    m_line2->setObjectName(QStringLiteral("Line2"));
    placeRule(m_line2, 60, 6300, 7140);
    layOut();

    connect(okButton, &QPushButton::clicked, this, &ArticleEditorDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &ArticleEditorDialog::onCancelClicked);

    okButton->setFocus();
}

ArticleEditorDialog::~ArticleEditorDialog() = default;

void ArticleEditorDialog::resizeEvent(QResizeEvent *event)
{
    FixedDialog::resizeEvent(event);
    layOut();
}

void ArticleEditorDialog::bringIntoView(QWidget *focused)
{
    QWidget *form = m_fields ? m_fields->widget() : nullptr;
    if (!focused || !form || !form->isAncestorOf(focused))
        return;
    // The whole box, not only its text cursor; from its start where the
    // area is too small for it.
    const QRect box(focused->mapTo(form, QPoint()), focused->size());
    const QSize room = m_fields->viewport()->size();
    scrollIntoView(m_fields->horizontalScrollBar(), box.left(), box.width(), room.width());
    scrollIntoView(m_fields->verticalScrollBar(), box.top(), box.height(), room.height());
}

void ArticleEditorDialog::layOut()
{
    // The fields take what OK and Cancel leave; those keep to the bottom,
    // in the middle.
    const int lower = height() - Twips::toPixels(ClientHeight);
    const int centred = (width() - Twips::toPixels(ClientWidth)) / 2;
    m_fields->setGeometry(0, 0, width(), std::max(0, Twips::toPixels(FieldsHeight) + lower));
    // The form fills the area; where that is too short for it, it keeps its
    // height and gives up the room of the scroll bar beside it, and only
    // where that is too narrow too does it scroll across as well.
    const QSize area = m_fields->size();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int formHeight = Twips::toPixels(FieldsHeight);
    const int narrowest = Twips::toPixels(ClientWidth) - scrollBar;
    const bool down = area.height() < formHeight;
    const int formWidth = std::max(narrowest, area.width() - (down ? scrollBar : 0));
    const bool across = formWidth > area.width() - (down ? scrollBar : 0);
    m_fields->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_fields->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn
                                                  : Qt::ScrollBarAlwaysOff);
    m_fields->widget()->resize(formWidth,
                               std::max(formHeight, area.height() - (across ? scrollBar : 0)));
    placeRule(m_line2, 60, 6300, FieldsHeight, width() - Twips::toPixels(ClientWidth), lower);
    okButton->setGeometry(Twips::toPixels(OkPlace).translated(centred, lower));
    cancelButton->setGeometry(Twips::toPixels(CancelPlace).translated(centred, lower));
}

void ArticleEditorDialog::fillBoxes(const ProfileFields &fields)
{
    for (int number = 1; number <= ProfileFieldCount; ++number)
        setBoxText(number, fields[number - 1].value_or(QString()));
}

void ArticleEditorDialog::fillBoxes(const ProfileFormat::ProfileAsRead &asRead)
{
    m_asRead = asRead;
    fillBoxes(asRead.fields);
}

QStringList ArticleEditorDialog::changedUnshownFields(const ArticleProfile &typed) const
{
    QStringList labels;
    if (!m_asRead)
        return labels;
    // The password is read from its sealed form, which is plain ASCII.
    for (int number = 1; number < ProfileFieldCount; ++number) {
        const auto index = static_cast<std::size_t>(number - 1);
        const std::optional<QString> &text = m_asRead->fields[index];
        const std::optional<QByteArray> &bytes = m_asRead->bytes[index];
        if (text && bytes && *text != typed.field(number) &&
            !ProfileFormat::showsAsItIs(*text, *bytes))
            labels.append(fieldLabel(number));
    }
    return labels;
}

ArticleProfile ArticleEditorDialog::typedProfile() const
{
    ArticleProfile profile;
    for (int number = 1; number <= ProfileFieldCount; ++number)
        profile.field(number) = boxText(number);
    return profile;
}

QString ArticleEditorDialog::boxText(int number) const
{
    QWidget *box = m_boxes[number - 1];
    if (auto *edit = qobject_cast<QPlainTextEdit *>(box)) {
        // toPlainText() would turn no-break spaces into plain ones and line
        // separators into line breaks; the profile keeps what was typed.
        QString text = edit->document()->toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return fromBoxText(text);
    }
    return static_cast<QLineEdit *>(box)->text();
}

void ArticleEditorDialog::setBoxText(int number, const QString &text)
{
    QWidget *box = m_boxes[number - 1];
    if (auto *edit = qobject_cast<QPlainTextEdit *>(box))
        edit->setPlainText(toBoxText(text));
    else
        static_cast<QLineEdit *>(box)->setText(text);
}

void ArticleEditorDialog::onOkClicked()
{
    const ArticleProfile profile = typedProfile();
    // A field the file holds as bytes that are no text in this system's code
    // page shows them as U+FFFD; left as it is, it goes back byte for byte,
    // but a changed one is saved as shown. The user decides before anything
    // is written, and No keeps the editor open with everything as typed.
    if (const QStringList unshown = changedUnshownFields(profile);
        !unshown.isEmpty() &&
        QMessageBox::question(
            this, windowTitle(),
            tr("The profile file holds characters in %1 that this system cannot show; they "
               "appear as \"%2\". Saving your changes stores the field as shown, and those "
               "characters are lost. Save anyway?")
                .arg(unshown.join(QLatin1StringView(", ")), QString(QChar::ReplacementCharacter)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Another profile's file would be replaced: the user decides, and No
    // keeps the editor open with everything as typed. A profile that cannot
    // be saved at all is told so below instead.
    if (!checkProfileForSave(profile) &&
        replacesAnotherProfile(EditorMode, profile.title, m_managerList) &&
        QMessageBox::question(
            this, windowTitle(), tr("A profile named '%1' exists. Replace it?").arg(profile.title),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;

    QString error;
    if (!saveEditedProfile(EditorMode, profile, m_managerList, &error,
                           m_asRead ? &*m_asRead : nullptr)) {
        // Everything stays as typed so that the user can correct it and try again.
        QMessageBox::warning(this, windowTitle(),
                             tr("The profile was not saved.") + QLatin1String("\n\n") + error);
        return;
    }
    accept();
}

void ArticleEditorDialog::onCancelClicked()
{
    reject();
}

} // namespace Scrivolt

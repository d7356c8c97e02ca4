#include "filler/fill_report_sentence.h"

#include <QCoreApplication>
#include <QStringList>

namespace Scrivolt {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Scrivolt::FillReportSentence", text);
}

// An editor as the status line names it: by its name where it has one.
QString editorPhrase(const QString &name)
{
    if (name.isEmpty() || name == u"rich-text editor")
        return tr("a rich-text editor");
    return tr("the %1 editor").arg(name);
}

QString joinedPhrases(const QStringList &phrases)
{
    if (phrases.size() <= 1)
        return phrases.value(0);
    return phrases.mid(0, phrases.size() - 1).join(QLatin1StringView(", ")) + tr(" and ") +
           phrases.last();
}

} // namespace

QString fillReportSentence(const FillReport &report, const QString &profileTitle)
{
    // Nothing filled, nothing said; a navigation or an undo clears the line.
    if (report.boxes == 0 && report.editors.isEmpty() && report.editorsNotFilled.isEmpty() &&
        report.formsLeft.isEmpty())
        return {};
    QStringList parts;
    if (report.boxes > 0)
        parts.append(report.boxes == 1 ? tr("1 box") : tr("%1 boxes").arg(report.boxes));
    if (report.editors.size() == 1) {
        parts.append(editorPhrase(report.editors.first()));
    } else if (!report.editors.isEmpty()) {
        QStringList names = report.editors;
        names.removeDuplicates();
        for (QString &name : names) {
            if (name == u"rich-text editor")
                name = tr("rich-text");
        }
        parts.append(tr("%1 editors (%2)")
                         .arg(report.editors.size())
                         .arg(names.join(QLatin1StringView(", "))));
    }
    QString text = parts.isEmpty()
                       ? tr("Nothing filled from '%1'").arg(profileTitle)
                       : tr("Filled %1 from '%2'").arg(parts.join(tr(" and ")), profileTitle);
    if (report.remembered > 0)
        text += tr(" (%1 as on your last visit)").arg(report.remembered);
    if (!report.editorsNotFilled.isEmpty()) {
        QStringList names = report.editorsNotFilled;
        names.removeDuplicates();
        QStringList phrases;
        for (const QString &name : names) {
            const auto count = report.editorsNotFilled.count(name);
            if (count == 1)
                phrases.append(editorPhrase(name));
            else if (name == u"rich-text editor")
                phrases.append(tr("%1 rich-text editors").arg(count));
            else
                phrases.append(tr("%1 %2 editors").arg(count).arg(name));
        }
        text += report.editorsNotFilled.size() == 1
                    ? tr("; %1 was not filled: paste the article into it").arg(phrases.first())
                    : tr("; %1 were not filled: paste the article into them")
                          .arg(joinedPhrases(phrases));
    }
    if (!report.formsLeft.isEmpty()) {
        text += report.formsLeft.size() == 1
                    ? tr("; the log-in of the form that sends to %1 was left for you")
                          .arg(report.formsLeft.first())
                    : tr("; the log-ins of the forms that send to %1 were left for you")
                          .arg(joinedPhrases(report.formsLeft));
    }
    return text;
}

} // namespace Scrivolt

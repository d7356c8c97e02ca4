#include "app/settings/settings_file.h"

#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SettingsFile", text);
}

bool isName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (!(c.isLetter() && c.unicode() < 128))
            return false;
    }
    return true;
}

} // namespace

QString SettingsFile::defaultPath()
{
    return programFile(u"settings.txt"_s);
}

SettingsFile::SettingsFile(QString path) : m_path(std::move(path)) {}

bool SettingsFile::load(QString *error)
{
    m_values.clear();
    m_keptAsItIs = false;
    const QFileInfo file(m_path);
    if (!file.exists() && !file.isSymLink())
        return true;
    const QString name = file.fileName();
    QByteArray bytes;
    QString why;
    if (!TextFile::readFile(m_path, &bytes, &why)) {
        m_keptAsItIs = true;
        if (error)
            *error = tr("The settings in %1 could not be read (%2); Scrivolt leaves the file as "
                        "it is and keeps no settings of this run.")
                         .arg(name, why);
        return false;
    }
    const auto damaged = [&](const QString &reason) {
        m_values.clear();
        m_keptAsItIs = true;
        if (error)
            *error = tr("%1 is not a settings file of this Scrivolt (%2); it is left as it is, "
                        "and the settings of this run are not kept. Delete or mend it to keep "
                        "them again.")
                         .arg(name, reason);
        return false;
    };
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError() || text.contains(QChar(0)))
        return damaged(tr("it holds bytes that are no text"));
    const QList<QByteArray> lines =
        TextFile::splitLines(bytes, TextFile::LoneLineFeed::EndsLine);
    if (lines.isEmpty() || QString::fromUtf8(lines.first()) != FirstLine)
        return damaged(tr("its first line is not \"%1\"").arg(FirstLine));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i));
        if (line.isEmpty())
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || !isName(QStringView(line).first(equals)))
            return damaged(tr("line %1 is not of the form name=value").arg(i + 1));
        setValue(line.first(equals), line.mid(equals + 1));
    }
    return true;
}

std::optional<QString> SettingsFile::value(QStringView name) const
{
    for (const auto &[key, value] : m_values) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

void SettingsFile::setValue(const QString &name, const QString &value)
{
    Q_ASSERT(isName(name));
    QString oneLine = value;
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
    for (auto &[key, held] : m_values) {
        if (key == name) {
            held = oneLine;
            return;
        }
    }
    m_values.append({name, oneLine});
}

void SettingsFile::remove(QStringView name)
{
    m_values.removeIf([name](const auto &entry) { return entry.first == name; });
}

QByteArray SettingsFile::bytes() const
{
    QByteArray bytes = QByteArray(FirstLine.data(), FirstLine.size()) + "\r\n";
    for (const auto &[key, value] : m_values)
        bytes += key.toUtf8() + '=' + value.toUtf8() + "\r\n";
    return bytes;
}

bool SettingsFile::save(QString *error) const
{
    if (m_keptAsItIs) {
        if (error)
            *error = tr("%1 was left as it is: the settings of this run are not kept.")
                         .arg(QFileInfo(m_path).fileName());
        return false;
    }
    return TextFile::replaceFile(m_path, bytes(), error);
}

} // namespace Scrivolt

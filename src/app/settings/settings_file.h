#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace Scrivolt {

// The few things the program keeps from one run to the next, in
// settings.txt of the program folder, beside the profiles: a first line
// naming the file, then one "name=value" line each, UTF-8 with CR LF line
// ends. Lines of names it does not know are kept as they are.
//
// A file that is not in this form (damaged, or of a later version) is never
// written over: the settings of the run are then not kept, and the file
// stays byte for byte for the author to look at.
class SettingsFile
{
public:
    static constexpr QLatin1StringView FirstLine{"Scrivolt settings 1"};

    // settings.txt of the program folder.
    static QString defaultPath();

    explicit SettingsFile(QString path);

    // Reads the file; a missing one holds no settings. False, with error
    // saying why, when the file cannot be read or is not in its form.
    bool load(QString *error);
    // Whether save() would write over a file that load() could not read.
    bool isKeptAsItIs() const { return m_keptAsItIs; }

    std::optional<QString> value(QStringView name) const;
    // Names hold letters alone; values no line break.
    void setValue(const QString &name, const QString &value);
    void remove(QStringView name);

    // Writes the file anew as a whole (or not at all). Writes nothing, and
    // says so, where the file was not read in its form.
    bool save(QString *error) const;

    // The file's text for these settings.
    QByteArray bytes() const;

private:
    QString m_path;
    QList<std::pair<QString, QString>> m_values;
    bool m_keptAsItIs = false;
};

} // namespace Scrivolt

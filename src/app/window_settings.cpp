#include "app/window_settings.h"

#include "platform/notices.h"
#include "profiles/article_profile.h"
#include "profiles/password_protection.h"
#include "profiles/profile_file.h"

#include <QCoreApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("WindowSettings", text);
}

const QString ProfileKey = u"Profile"_s;
const QString WindowKey = u"Window"_s;
const QString ListWidthKey = u"ListWidth"_s;

} // namespace

WindowSettings::WindowSettings(const QString &path) : m_file(path)
{
    QString error;
    if (!m_file.load(&error))
        Notices::post(error);
}

void WindowSettings::restoreProfile()
{
    const std::optional<QString> name = m_file.value(ProfileKey);
    if (!name || name->isEmpty())
        return;
    const ProfileFields fields = readProfileFile(*name);
    if (const std::optional<QString> reason = nothingReadReason(*name, fields)) {
        Notices::post(tr("The profile in use when Scrivolt last ended, '%1', is not in use: %2 "
                         "Information > Select... chooses one.")
                          .arg(*name, *reason));
        return;
    }
    ProfileFields chosen = fields;
    // As on the article manager's OK: a password that does not open counts
    // as an empty one.
    if (passwordLeftSealed(*name, fields)) {
        chosen[19] = QString();
        Notices::post(tr("The password stored in the profile '%1' could not be opened; pages get "
                         "an empty password from it."),
                      PasswordProtection::whyNotOpened());
    }
    applyFields(CurrentProfile, chosen);
}

bool WindowSettings::restoreWindow(QWidget *window) const
{
    const std::optional<QString> kept = m_file.value(WindowKey);
    if (!kept || kept->isEmpty())
        return false;
    return window->restoreGeometry(QByteArray::fromBase64(kept->toLatin1()));
}

std::optional<int> WindowSettings::listWidth() const
{
    bool ok = false;
    const int width = m_file.value(ListWidthKey).value_or(QString()).toInt(&ok);
    if (!ok || width <= 0)
        return std::nullopt;
    return width;
}

void WindowSettings::keepProfile()
{
    if (CurrentProfile.isEmpty())
        m_file.remove(ProfileKey);
    else
        m_file.setValue(ProfileKey, CurrentProfile.title);
    save();
}

void WindowSettings::keepWindow(const QWidget *window, int listWidth)
{
    m_file.setValue(WindowKey, QString::fromLatin1(window->saveGeometry().toBase64()));
    m_file.setValue(ListWidthKey, QString::number(listWidth));
    save();
}

void WindowSettings::save()
{
    // A file kept as it is was told of when it was read.
    if (m_file.isKeptAsItIs())
        return;
    QString error;
    if (!m_file.save(&error) && !m_toldUnsaved) {
        m_toldUnsaved = true;
        Notices::post(tr("The settings could not be kept in settings.txt: %1").arg(error));
    }
}

} // namespace Scrivolt

#include "profiles/password_protection.h"

#include <QCoreApplication>

namespace Scrivolt::PasswordProtection {

std::optional<QString> protect(const QString &password, QString *error)
{
    if (password.isEmpty())
        return QString();
    if (error)
        *error = QCoreApplication::translate("PasswordProtection", "No key is available.");
    return std::nullopt;
}

std::optional<QString> unprotect(const QString &stored)
{
    return stored;
}

} // namespace Scrivolt::PasswordProtection

#pragma once

#include <QUrl>

#include <functional>

class QWidget;

// The desktop's "open" for web addresses: shows an address in the user's
// default web browser, outside Scrivolt.
namespace Scrivolt::Shell {

// Asks the desktop to open the address. Whether anything opened it is not
// reported: there is nothing the user could do about it here.
void open(QWidget *owner, const QUrl &address);

// Where open() sends its requests; an empty opener restores the desktop's.
// Tests use it to see what would have been opened.
using Opener = std::function<void(QWidget *owner, const QUrl &address)>;
void setOpener(Opener opener);

} // namespace Scrivolt::Shell

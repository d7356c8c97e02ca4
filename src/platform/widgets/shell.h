#pragma once

#include <QUrl>

#include <functional>

class QWidget;

// The desktop's "open" for web addresses: shows an address in the user's
// default web browser, outside Scrivolt.
namespace Scrivolt::Shell {

// Asks the desktop to open the address. False when it could not: no web
// browser is set up, or the desktop refused.
bool open(QWidget *owner, const QUrl &address);

// As open(), and when the address cannot be opened the user is told so in
// a notice that names it.
bool openOrTell(QWidget *owner, const QUrl &address);

// Where open() sends its requests; an empty opener restores the desktop's.
// Tests use it to see what would have been opened, or to play a desktop
// without a web browser.
using Opener = std::function<bool(QWidget *owner, const QUrl &address)>;
void setOpener(Opener opener);

} // namespace Scrivolt::Shell

// Qt's own messages (qt_messages.cpp).
#pragma once

namespace frame {

// Takes Qt's own messages from now on. Between PlatformStarting and
// PlatformStarted, while the QApplication is being made, they are held back:
// if the platform cannot start, its notes say why in place of Qt's fatal
// message; PlatformStarted sends out what was held.
void HandleQtMessages();
void PlatformStarting();
void PlatformStarted();

}  // namespace frame

// What the frame tells the desktop about its windows and boxes beyond what
// the toolkit says (desktop.cpp).
#pragma once

#include <QString>
#include <QWidget>
#include <QWindow>

class QMessageBox;

namespace frame {

class TopLevel;

// The window a new window or box of the program belongs to, for the
// window manager or compositor to place it over: the program's active
// window, else its last loaded visible one; null when there is none.
QWindow* PlacementParent();

// Makes `box` (a top-level widget, not yet shown) belong to the
// PlacementParent. It is centred on the screen like the program's windows:
// by the fixed frame metrics, then by the window manager's frame once it
// has one.
void BelongToProgram(QWidget* box);

// Once the window manager has framed `top`, moves it so that its real outer
// rectangle lies where its definition places the outer rectangle (centred,
// or at the stored place); does nothing without a frame or after the first
// time.
void PlaceInRealFrame(TopLevel* top);

// Brings the message box that is up back: restored, raised and active.
void RaiseModalBox();

// The width a message box needs for its whole title in a caption, with the
// caption's buttons; FitTitle makes `box` at least that wide.
int CaptionWidth(const QString& title);
void FitTitle(QMessageBox& box);

}  // namespace frame

// The Qt application a print run's pages may need (text needs Qt's font database), made off
// screen, and the message handler that keeps Qt's own notices out of a program's messages.
#pragma once

namespace qv::graphics {

// Makes a QGuiApplication named programName when the process has no Qt application: on the
// offscreen platform unless QT_QPA_PLATFORM names another, so no display is ever needed. It
// lasts as long as the process.
void EnsureOffscreenApplication(const char* programName);

// Passes only Qt's critical and fatal messages on, each as "PREFIXmessage" on a line of standard
// error; Qt's notices (about the run-time folder and the like) are no concern of the user's.
// prefix must outlive the process's use of Qt (a string literal).
void InstallQuietQtMessages(const char* prefix);

}  // namespace qv::graphics

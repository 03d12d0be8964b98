// Starting a program: CreateProcessW with a working directory and the command line handed to
// the program as one string, untouched, with no shell in between.
#pragma once

#include "platform/base/wintypes.h"

struct STARTUPINFOW {
  DWORD cb;
};

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};

extern "C" {
// Runs applicationName (or, when it is null, the first token of commandLine: quoted or up to
// the first blank) in currentDirectory (null: the caller's), with commandLine as its single
// argument. The program runs on its own: it is not waited for and leaves no child behind.
// FALSE with the last error set when it cannot be started (missing program or directory).
// Attributes, inheritance, flags and environment are not used: the program gets no inherited
// descriptors and the caller's environment.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, void* processAttributes,
                    void* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    void* environment, LPCWSTR currentDirectory, STARTUPINFOW* startupInfo,
                    PROCESS_INFORMATION* processInformation);
}

// Windows-shaped scalar types, handles and error codes the drivers are written against.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT = int;
using UINT = unsigned int;
using BOOL = int;
using WCHAR = char16_t;  // UTF-16 code unit; Linux wchar_t is 32-bit and never used for records
using CHAR = char;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPBYTE = BYTE*;
using LPVOID = void*;
using HANDLE = void*;
using HWND = void*;
using HINSTANCE = void*;
using HMODULE = void*;
using LPARAM = std::intptr_t;
using WPARAM = std::uintptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;  // 0x00BBGGRR

#ifndef TRUE
// Guarded because another header may already define these macros.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Built from the 32-bit LONG above and not from the compiler's long, which has 64 bits on 64-bit
// Linux; the struct thus keeps its Windows size of 8 bytes.
struct POINTL {
  LONG x;
  LONG y;
};
struct SIZEL {
  LONG cx;
  LONG cy;
};
// Holds edges, not a size: the width is right - left and the height bottom - top.
struct RECTL {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

// Last-error codes used across the suite.
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
// A second code for lack of memory beside ERROR_NOT_ENOUGH_MEMORY; a caller that handles one
// should test for both.
inline constexpr DWORD ERROR_OUTOFMEMORY = 14;
inline constexpr DWORD ERROR_WRITE_PROTECT = 19;
inline constexpr DWORD ERROR_WRITE_FAULT = 29;
inline constexpr DWORD ERROR_READ_FAULT = 30;
inline constexpr DWORD ERROR_HANDLE_DISK_FULL = 39;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_DEV_NOT_EXIST = 55;
inline constexpr DWORD ERROR_NETNAME_DELETED = 64;
inline constexpr DWORD ERROR_BAD_NET_NAME = 67;
// Set by the code page conversions and GetVersionExA for arguments they refuse.
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
// Differs from ERROR_HANDLE_DISK_FULL (39), though both report a full disk.
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_BAD_DRIVER_LEVEL = 119;
inline constexpr DWORD ERROR_CALL_NOT_IMPLEMENTED = 120;
// The code page conversions set this after copying the part that fits, so the buffer has changed
// although the call failed.
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
// The list is not strictly in numeric order, here and at ERROR_UNKNOWN_PORT, so search for the
// number before adding a code.
inline constexpr DWORD ERROR_CANNOT_MAKE = 82;
inline constexpr DWORD ERROR_INVALID_LEVEL = 124;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
inline constexpr DWORD ERROR_BAD_PATHNAME = 161;
inline constexpr DWORD ERROR_MORE_DATA = 234;
inline constexpr DWORD ERROR_DIRECTORY = 267;
// Set by MultiByteToWideChar when MB_ERR_INVALID_CHARS is given and the input holds a malformed
// sequence.
inline constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;
inline constexpr DWORD ERROR_CONNECTION_REFUSED = 1225;
inline constexpr DWORD ERROR_FILE_CORRUPT = 1392;
inline constexpr DWORD ERROR_TIMEOUT = 1460;
inline constexpr DWORD ERROR_UNKNOWN_PRINTER_DRIVER = 1797;
inline constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;
inline constexpr DWORD ERROR_PRINTER_ALREADY_EXISTS = 1802;
inline constexpr DWORD ERROR_INVALID_PRINTER_COMMAND = 1803;
inline constexpr DWORD ERROR_UNKNOWN_PORT = 1796;
inline constexpr DWORD ERROR_INVALID_ENVIRONMENT = 1805;
inline constexpr DWORD ERROR_SPL_NO_STARTDOC = 3003;
inline constexpr DWORD ERROR_PRINTER_NOT_FOUND = 3012;
// A Windows Sockets code, separate from ERROR_TIMEOUT (1460).
inline constexpr DWORD WSAETIMEDOUT = 10060;  // a network peer that did not answer in time

// Stored value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
// The numbers are the Windows registry's own type codes and are not consecutive here: 2 is its
// expandable string type.
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Window message numbers that cross process boundaries.
inline constexpr UINT WM_DEVMODECHANGE = 0x001B;
// Windows leaves message numbers from here up to 0x7FFF to private use, so such messages are
// written as WM_USER + n.
inline constexpr UINT WM_USER = 0x0400;

// Types, constants and services exchanged between the graphics engine layer and a printer
// rendering engine library: the hook table, device capabilities, surfaces and palettes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/devmode.h"
#include "platform/base/wintypes.h"

using FLONG = ULONG;
using PFN = void (*)();  // a hook, cast to its own type (below) before the call
using DHPDEV = void*;    // the rendering engine's device instance
using DHSURF = void*;    // a surface private to the rendering engine (unused here)
using HDEV = void*;      // the graphics engine's device, opaque to the rendering engine
using HSURF = void*;     // a surface made by EngCreateBitmap
using HBITMAP = HSURF;
using HPALETTE = void*;  // a palette made by EngCreatePalette
using LDECIMAL = LONG;

// ---------------------------------------------------------------------------------------------
// Driver versions, query modes.
inline constexpr ULONG DDI_DRIVER_VERSION_NT5 = 0x20000;
inline constexpr ULONG DRVQUERY_USERMODE = 1;

// Hook indexes of the hook table.
inline constexpr ULONG INDEX_DrvEnablePDEV = 0;
inline constexpr ULONG INDEX_DrvCompletePDEV = 1;
inline constexpr ULONG INDEX_DrvDisablePDEV = 2;
inline constexpr ULONG INDEX_DrvEnableSurface = 3;
inline constexpr ULONG INDEX_DrvDisableSurface = 4;
inline constexpr ULONG INDEX_DrvResetPDEV = 7;
inline constexpr ULONG INDEX_DrvEscape = 24;
inline constexpr ULONG INDEX_DrvSendPage = 32;
inline constexpr ULONG INDEX_DrvStartPage = 33;
inline constexpr ULONG INDEX_DrvEndDoc = 34;
inline constexpr ULONG INDEX_DrvStartDoc = 35;
inline constexpr ULONG INDEX_DrvStartBanding = 57;
inline constexpr ULONG INDEX_DrvNextBand = 58;

// Bitmap formats.
inline constexpr ULONG BMF_1BPP = 1;
inline constexpr ULONG BMF_4BPP = 2;
inline constexpr ULONG BMF_8BPP = 3;
inline constexpr ULONG BMF_16BPP = 4;
inline constexpr ULONG BMF_24BPP = 5;
inline constexpr ULONG BMF_32BPP = 6;
// Bitmap creation flags.
inline constexpr FLONG BMF_TOPDOWN = 0x0001;
inline constexpr FLONG BMF_NOZEROINIT = 0x0002;
inline constexpr FLONG BMF_DONTCACHE = 0x0004;
inline constexpr FLONG BMF_USERMEM = 0x0008;

// Surface types.
inline constexpr WORD STYPE_BITMAP = 0;

// Palette modes.
inline constexpr ULONG PAL_INDEXED = 0x1;
inline constexpr ULONG PAL_BITFIELDS = 0x2;
inline constexpr ULONG PAL_RGB = 0x4;
inline constexpr ULONG PAL_BGR = 0x8;

// Device technology, primary order, halftone description.
inline constexpr ULONG DT_RASPRINTER = 2;
inline constexpr ULONG PRIMARY_ORDER_CBA = 4;
inline constexpr ULONG HT_PATSIZE_6x6 = 4;
inline constexpr ULONG HT_FORMAT_24BPP = 6;
inline constexpr FLONG HT_FLAG_HAS_BLACK_DYE = 0x2;
inline constexpr ULONG GDIINFO_VERSION = 0x400;

// Escapes.
inline constexpr ULONG QUERYESCSUPPORT = 8;
inline constexpr ULONG SETCOPYCOUNT = 17;
// Head colour escapes of this printer: input a 32-bit COLORREF, or −1 to take the head out of
// use, or nothing to only ask; output the current colour, or −1 when the head is not in use.
inline constexpr ULONG QV_ESCAPE_HEAD1_COLOUR = 9300;  // two-head model only
inline constexpr ULONG QV_ESCAPE_HEAD2_COLOUR = 9301;
inline constexpr ULONG QV_ESCAPE_HEAD12_COLOUR = 9310;  // two-head model only

// ---------------------------------------------------------------------------------------------
// Structures. Sizes are those of this platform; the fixed-size ones are asserted.

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[32];
};
static_assert(sizeof(LOGFONTW) == 92);

struct CIECHROMA {
  LDECIMAL x;
  LDECIMAL y;
  LDECIMAL Y;
};

// Colour description of the device: 30 values.
struct COLORINFO {
  CIECHROMA Red;
  CIECHROMA Green;
  CIECHROMA Blue;
  CIECHROMA Cyan;
  CIECHROMA Magenta;
  CIECHROMA Yellow;
  CIECHROMA AlignmentWhite;
  LDECIMAL RedGamma;
  LDECIMAL GreenGamma;
  LDECIMAL BlueGamma;
  LDECIMAL MagentaInCyanDye;
  LDECIMAL YellowInCyanDye;
  LDECIMAL CyanInMagentaDye;
  LDECIMAL YellowInMagentaDye;
  LDECIMAL CyanInYellowDye;
  LDECIMAL MagentaInYellowDye;
};
static_assert(sizeof(COLORINFO) == 120);

// Device capabilities filled by DrvEnablePDEV (304 bytes; the halftone pattern references of
// the tail are kept as 32-bit values, unused by printers).
struct GDIINFO {
  ULONG ulVersion;
  ULONG ulTechnology;
  ULONG ulHorzSize;
  ULONG ulVertSize;
  ULONG ulHorzRes;
  ULONG ulVertRes;
  ULONG cBitsPixel;
  ULONG cPlanes;
  ULONG ulNumColors;
  FLONG flRaster;
  ULONG ulLogPixelsX;
  ULONG ulLogPixelsY;
  FLONG flTextCaps;
  ULONG ulDACRed;
  ULONG ulDACGreen;
  ULONG ulDACBlue;
  ULONG ulAspectX;
  ULONG ulAspectY;
  ULONG ulAspectXY;
  LONG xStyleStep;
  LONG yStyleStep;
  LONG denStyleStep;
  POINTL ptlPhysOffset;
  SIZEL szlPhysSize;
  ULONG ulNumPalReg;
  COLORINFO ciDevice;
  ULONG ulDevicePelsDPI;
  ULONG ulPrimaryOrder;
  ULONG ulHTPatternSize;
  ULONG ulHTOutputFormat;
  FLONG flHTFlags;
  ULONG ulVRefresh;
  ULONG ulBltAlignment;
  ULONG ulPanningHorzRes;
  ULONG ulPanningVertRes;
  ULONG xPanningAlignment;
  ULONG yPanningAlignment;
  ULONG cxHTPat;
  ULONG cyHTPat;
  ULONG pHTPatA;
  ULONG pHTPatB;
  ULONG pHTPatC;
  FLONG flShadeBlend;
  ULONG ulPhysicalPixelCharacteristics;
  ULONG ulPhysicalPixelGamma;
};
static_assert(sizeof(GDIINFO) == 304);
static_assert(offsetof(GDIINFO, ptlPhysOffset) == 88);
static_assert(offsetof(GDIINFO, ciDevice) == 108);
static_assert(offsetof(GDIINFO, ulDevicePelsDPI) == 228);
static_assert(offsetof(GDIINFO, ulPanningHorzRes) == 256);

// Device information filled by DrvEnablePDEV. The engine fills at most sizeof(DEVINFO) bytes
// of the caller's record (the palette handle is a pointer, so the record is larger than on
// 32-bit systems).
struct DEVINFO {
  FLONG flGraphicsCaps;
  LOGFONTW lfDefaultFont;
  LOGFONTW lfAnsiVarFont;
  LOGFONTW lfAnsiFixFont;
  ULONG cFonts;
  ULONG iDitherFormat;
  WORD cxDither;
  WORD cyDither;
  HPALETTE hpalDefault;
  FLONG flGraphicsCaps2;
};
static_assert(offsetof(DEVINFO, cFonts) == 280);
static_assert(offsetof(DEVINFO, cxDither) == 288);

// A surface as the hooks see it. For a bitmap from EngCreateBitmap: sizlBitmap is its size in
// pixels, pvBits the start of its memory, pvScan0 the first (top) row, lDelta the signed
// distance in bytes from one row to the next, iBitmapFormat one of BMF_*.
// dhpdev is the device instance the surface belongs to: the graphics engine layer sets it (on
// the SURFOBJ from EngLockSurface) to the instance returned by DrvEnablePDEV before it calls
// the document, page, band and escape hooks with that SURFOBJ.
struct SURFOBJ {
  DHSURF dhsurf;
  HSURF hsurf;
  DHPDEV dhpdev;
  HDEV hdev;
  SIZEL sizlBitmap;
  ULONG cjBits;
  void* pvBits;
  void* pvScan0;
  LONG lDelta;
  ULONG iUniq;
  ULONG iBitmapFormat;
  WORD iType;
  WORD fjBitmap;
};

struct DRVFN {
  ULONG iFunc;
  PFN pfn;
};

struct DRVENABLEDATA {
  ULONG iDriverVersion;
  ULONG c;
  DRVFN* pdrvfn;
};

// ---------------------------------------------------------------------------------------------
// The hooks, by their index above.
using PFN_DrvEnablePDEV = DHPDEV (*)(DEVMODEW* devMode, LPWSTR logicalAddress, ULONG patternCount,
                                     HSURF* patterns, ULONG capsSize, ULONG* gdiInfo,
                                     ULONG devInfoSize, DEVINFO* devInfo, HDEV device,
                                     LPWSTR deviceName, HANDLE printer);
using PFN_DrvCompletePDEV = void (*)(DHPDEV instance, HDEV device);
using PFN_DrvResetPDEV = BOOL (*)(DHPDEV oldInstance, DHPDEV newInstance);
using PFN_DrvDisablePDEV = void (*)(DHPDEV instance);
using PFN_DrvEnableSurface = HSURF (*)(DHPDEV instance);
using PFN_DrvDisableSurface = void (*)(DHPDEV instance);
using PFN_DrvStartDoc = BOOL (*)(SURFOBJ* surface, LPWSTR documentName, DWORD jobId);
using PFN_DrvStartPage = BOOL (*)(SURFOBJ* surface);
using PFN_DrvSendPage = BOOL (*)(SURFOBJ* surface);
using PFN_DrvEndDoc = BOOL (*)(SURFOBJ* surface, FLONG flags);
// The result is a ULONG as the interface has it; "−1" results are 0xFFFFFFFF.
using PFN_DrvEscape = ULONG (*)(SURFOBJ* surface, ULONG escape, ULONG inputSize, void* input,
                                ULONG outputSize, void* output);
// origin receives the band's top-left pixel on the page, or (−1, −1) after the last band.
using PFN_DrvStartBanding = BOOL (*)(SURFOBJ* surface, POINTL* origin);
using PFN_DrvNextBand = BOOL (*)(SURFOBJ* surface, POINTL* origin);

// Exported functions of a rendering engine library, looked up by these names.
inline constexpr char kDrvQueryDriverInfoName[] = "DrvQueryDriverInfo";
inline constexpr char kDrvEnableDriverName[] = "DrvEnableDriver";
inline constexpr char kDrvDisableDriverName[] = "DrvDisableDriver";
using PFN_DrvQueryDriverInfo = BOOL (*)(DWORD mode, void* buffer, DWORD size, DWORD* needed);
using PFN_DrvEnableDriver = BOOL (*)(ULONG engineVersion, ULONG size, DRVENABLEDATA* enableData);
using PFN_DrvDisableDriver = void (*)();

extern "C" {
BOOL DrvQueryDriverInfo(DWORD mode, void* buffer, DWORD size, DWORD* needed);
BOOL DrvEnableDriver(ULONG engineVersion, ULONG size, DRVENABLEDATA* enableData);
void DrvDisableDriver();
}

// ---------------------------------------------------------------------------------------------
// Graphics engine services (platform library).
extern "C" {
// A bitmap surface of size pixels. stride = bytes per row (0: the packed width, rounded up to
// 4 bytes); BMF_TOPDOWN gives a positive lDelta, else rows run bottom-up. bits = null: the
// memory is allocated here (one heap block, zeroed unless BMF_NOZEROINIT); otherwise the
// caller's memory is used and stays the caller's. Null on a bad size or format, or when the
// memory cannot be allocated.
HBITMAP EngCreateBitmap(SIZEL size, LONG stride, ULONG format, FLONG flags, void* bits);
// Frees the surface and the memory allocated for it. FALSE for an unknown handle.
BOOL EngDeleteSurface(HSURF surface);
// The surface's SURFOBJ (valid until EngDeleteSurface), or null for an unknown handle.
SURFOBJ* EngLockSurface(HSURF surface);
void EngUnlockSurface(SURFOBJ* surface);
// Ties the surface to a graphics engine device (recorded in SURFOBJ::hdev); hooks are ignored.
BOOL EngAssociateSurface(HSURF surface, HDEV device, FLONG hooks);
// Marks the surface as a banding surface: the page is drawn into it band by band.
BOOL EngMarkBandingSurface(HSURF surface);
// Fills the rectangle (clipped to the surface; the whole surface when null) with colour: a
// 0x00BBGGRR value for 24- and 32-bit surfaces (bytes blue, green, red), an index otherwise.
BOOL EngEraseSurface(SURFOBJ* surface, RECTL* rectangle, ULONG colour);
HPALETTE EngCreatePalette(ULONG mode, ULONG colourCount, ULONG* colours, FLONG red, FLONG green,
                          FLONG blue);
BOOL EngDeletePalette(HPALETTE palette);
}

namespace qv::graphics {
// Test hooks. Bitmaps whose memory would exceed limitBytes fail as if memory had run out
// (0 = no limit); palette creation fails while failPalettes is set.
void SetBitmapAllocationLimit(std::size_t limitBytes);
void SetPaletteCreationFailure(bool failPalettes);
// Surfaces and palettes currently alive (created and not yet deleted).
std::size_t LiveSurfaceCount();
std::size_t LivePaletteCount();
// Whether EngMarkBandingSurface was called for the surface, and the device it was associated with.
bool IsBandingSurface(HSURF surface);
HDEV AssociatedDevice(HSURF surface);
}  // namespace qv::graphics

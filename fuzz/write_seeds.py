#!/usr/bin/env python3
# Writes the seed corpora of the cups_raster and ui_entry_points fuzz targets, from the formats
# themselves: CUPS raster streams laid out field by field, and job settings records and a
# paper table taken from the job_settings and stored_values seeds.
#   python3 fuzz/write_seeds.py
import pathlib
import struct

corpus = pathlib.Path(__file__).resolve().parent / "corpus"

# --- CUPS raster: a sync word, then per page a header and the rows. The first version's
# header ends before cupsNumColors (420 bytes), the later ones' are 1796 bytes long. ---------
SYNC_V1, SYNC_V2, SYNC_V3 = 0x52615374, 0x52615332, 0x52615333  # "RaSt", "RaS2", "RaS3"
CSPACE_RGB, CSPACE_K = 1, 3
# Built-in papers in points: the first (55 x 91 mm) and the fourth (100 x 148 mm, number 260).
CARD_POINTS = (156, 258)
POSTCARD_POINTS = (283, 420)


def header(width, height, dpi=600, name=b"257", page_points=CARD_POINTS, bits=24, space=CSPACE_RGB, size=1796):
    h = bytearray(1796)
    struct.pack_into("<2I", h, 276, dpi, dpi)                # HWResolution
    struct.pack_into("<2I", h, 352, *page_points)            # PageSize
    struct.pack_into("<2I", h, 372, width, height)           # cupsWidth, cupsHeight
    struct.pack_into("<4I", h, 384, 8, bits, width * bits // 8, 0)  # bits per colour/pixel, bytes per line, chunked
    struct.pack_into("<I", h, 400, space)                    # cupsColorSpace
    struct.pack_into("<I", h, 420, bits // 8)                # cupsNumColors
    h[1732:1732 + len(name)] = name                          # cupsPageSizeName
    return bytes(h[:size])


def rows(width, height):
    return b"".join(bytes([(x * 40 + y * 60) % 256 for x in range(width * 3)]) for y in range(height))


def compressed_rows(width, height):
    # Each row: a repeat count for the line, then runs: n < 128 repeats the next pixel n + 1
    # times, n > 128 takes 257 - n pixels as they are.
    line = bytes([width - 3]) + b"\x00\x00\xff" + bytes([257 - 2]) + b"\x10\x20\x30\x40\x50\x60"
    return b"".join(bytes([0]) + line for _ in range(height))


raster = {
    "one_page_by_name.ras": struct.pack("<I", SYNC_V3) + header(8, 4) + rows(8, 4),
    "first_version_by_size.ras": struct.pack("<I", SYNC_V1) + header(8, 4, size=420) + rows(8, 4),
    "two_pages_compressed.ras": struct.pack("<I", SYNC_V2) + header(8, 3) + compressed_rows(8, 3)
    + header(8, 2, name=b"", page_points=POSTCARD_POINTS) + compressed_rows(8, 2),
    "page_at_300_dpi.ras": struct.pack("<I", SYNC_V3) + header(4, 2, dpi=300) + rows(4, 2),
    "grey_page.ras": struct.pack("<I", SYNC_V3) + header(4, 2, bits=8, space=CSPACE_K) + bytes(8),
    "cut_short.ras": struct.pack("<I", SYNC_V3) + header(8, 4) + rows(8, 2),
    "colour_space_beyond_its_values.ras": struct.pack("<I", SYNC_V3) + header(4, 2, space=0xB01B0001) + rows(4, 2),
}

# --- UI entry points: entry, parameter, room (2), public size (2), private size (2), printer,
# then the record and, for the two-head printer, its LabelData. -----------------------------
def record(seed):
    data = (corpus / "job_settings" / seed).read_bytes()
    public, private = struct.unpack_from("<2H", data, 0)
    return public, private, data[8:]


label_data = (corpus / "stored_values" / "label_data.bin").read_bytes()[2:]
CONVERT, CAPABILITIES, QUERY_PRINT, DOCUMENT_PROPERTIES = range(4)
CDM_CONVERT_INDEX, CDM_DRIVER_DEFAULT_INDEX = 0, 2
DC_PAPERNAMES, DC_PAPERS = 16, 2
DM_COPY_MODIFY = 2 | 8


def ui(entry, parameter, room, seed, two_head=False, table=b""):
    public, private, body = record(seed) if seed else (0, 0, b"")
    return struct.pack("<BBHHHB", entry, parameter, room, public, private, 1 if two_head else 0) + body + table


ui_seeds = {
    "convert_defaults.bin": ui(CONVERT, CDM_CONVERT_INDEX, 576, "defaults_stored.bin"),
    "convert_to_driver_default.bin": ui(CONVERT, CDM_DRIVER_DEFAULT_INDEX, 576, "oldest_public_layout.bin"),
    "paper_names_from_stored_table.bin": ui(CAPABILITIES, DC_PAPERNAMES, 0, "defaults_stored.bin", True, label_data),
    "papers_without_settings.bin": ui(CAPABILITIES, DC_PAPERS, 0, None),
    "query_print_short_reason.bin": ui(QUERY_PRINT, 0, 5, "oldest_public_layout.bin", True, label_data),
    "document_properties_copy.bin": ui(DOCUMENT_PROPERTIES, DM_COPY_MODIFY, 0, "defaults_application_convert351.bin"),
}

for folder, seeds in (("cups_raster", raster), ("ui_entry_points", ui_seeds)):
    (corpus / folder).mkdir(exist_ok=True)
    for name, data in seeds.items():
        (corpus / folder / name).write_bytes(data)

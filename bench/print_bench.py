#!/usr/bin/env python3
# End-to-end print benchmark: `qv620 print` against pdftoppm on the same files, runs alternating.
"""Times whole print jobs side by side with the PDF rasteriser a user would otherwise run.

Each job runs `qv620 print` and its peer in turn, several rounds, and reports the median wall
times, their ratio and each side's peak memory (the largest resident size of the child, as
wait4 reports it). The multi-page A4 PDF and the large photo are made here, in a scratch
directory. A second table gives the peak memory of picture jobs of one and six photos and of
pictures above Qt's usual decoding limit (a 48 MP JPEG, a 600-dpi A4 scan). Usage: print_bench.py [--bin build-release/bin] [--rounds 5]
[--cores N] [--pdf-only]
"""
import argparse
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def a4_pdf(path, pages):
    """A4 pages of text, lines and filled boxes, written as a plain PDF."""
    objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>", 3: b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}
    kids = []
    for page in range(pages):
        ops = [b"0.2 w"]
        for line in range(60):
            y = 800 - line * 13
            ops.append(b"BT /F1 10 Tf 40 %d Td (Page %d line %d: the quick brown fox jumps over the lazy dog) Tj ET"
                       % (y, page + 1, line + 1))
        for box in range(12):
            grey = (box * 20 + page * 7) % 255 / 255
            ops.append(b"%.3f %.3f %.3f rg %d %d 40 30 re f" % (grey, 1 - grey, 0.5, 40 + box * 44, 20))
        for stroke in range(40):
            ops.append(b"%d 60 m %d 790 l S" % (30 + stroke * 14, 560 - stroke * 12))
        content = b"\n".join(ops)
        number = 4 + 2 * page
        objects[number] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >>"
                           b" /Contents %d 0 R >>" % (number + 1))
        objects[number + 1] = b"<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content)
        kids.append(b"%d 0 R" % number)
    objects[2] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(kids), pages)
    out = bytearray(b"%PDF-1.4\n")
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        out += b"%d 0 obj\n%s\nendobj\n" % (number, objects[number])
    xref = len(out)
    count = max(objects) + 1
    out += b"xref\n0 %d\n0000000000 65535 f \n" % count
    for number in range(1, count):
        out += b"%010d 00000 n \n" % offsets[number]
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (count, xref)
    with open(path, "wb") as f:
        f.write(out)


def photo_bmp(path, width, height):
    """A 24-bit bitmap of smooth gradients with some grain, photo-sized."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for variant in range(64):
        row = bytearray(stride)
        for x in range(width):
            row[3 * x] = (x * 255 // width + variant) & 0xFF
            row[3 * x + 1] = (x * 7 + variant * 31) & 0xFF
            row[3 * x + 2] = (255 - x * 255 // width + variant * 3) & 0xFF
        rows.append(bytes(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + stride * height, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, stride * height, 23622, 23622, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info)
        for y in range(height):
            f.write(rows[(y * 13 + y // 7) % 64])


def small_png(path):
    """An 8 x 8 grey PNG: a job whose time is the fixed cost."""
    raw = b"".join(b"\x00" + bytes((x * 32 + y * 8) & 0xFF for x in range(8)) for y in range(8))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 0, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def flat_grey_jpeg(path, width, height):
    """A baseline three-component JPEG of flat mid grey, written by hand: every 8 x 8 block codes
    a zero DC difference and an end of block, one bit each, through one-code Huffman tables. It
    decodes to as many pixels as a photo of its size, so memory is a photo's."""
    def segment(marker, data):
        return b"\xff" + bytes([marker]) + struct.pack(">H", len(data) + 2) + data
    one_code = bytes([1] + [0] * 15) + b"\x00"
    header = (segment(0xDB, b"\x00" + b"\x01" * 64) +
              segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00") +
              segment(0xC4, b"\x00" + one_code + b"\x10" + one_code) +
              segment(0xDA, b"\x03\x01\x00\x02\x00\x03\x00\x00\x3f\x00"))
    bits = 6 * ((width + 7) // 8) * ((height + 7) // 8)
    data = bytes(bits // 8) + (bytes([(1 << (8 - bits % 8)) - 1]) if bits % 8 else b"")
    with open(path, "wb") as f:
        f.write(b"\xff\xd8" + header + data + b"\xff\xd9")


def flat_grey_png(path, width, height, dots_per_metre):
    """An 8-bit grey PNG of one flat grey, with its resolution stored."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    packer = zlib.compressobj(6)
    row = b"\x00" + b"\x80" * width
    data = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
                chunk(b"pHYs", struct.pack(">IIB", dots_per_metre, dots_per_metre, 1)) + chunk(b"IDAT", data) +
                chunk(b"IEND", b""))


def picture_memory(print_job, scratch, photo, rounds):
    """Peak memory of picture jobs: pictures are decoded one page at a time, so six photos should
    need about what one needs; pictures above Qt's usual limit are decoded at the page's size."""
    jpeg24, jpeg48, scan = (os.path.join(scratch, name) for name in ("24mp.jpg", "48mp.jpg", "a4-600dpi.png"))
    flat_grey_jpeg(jpeg24, 6000, 4000)
    flat_grey_jpeg(jpeg48, 8000, 6000)
    flat_grey_png(scan, 4961, 7016, 23622)
    jobs = [
        ("a 24 MP photo (BMP)", print_job(photo)),
        ("6 photos of 24 MP (BMP)", print_job(*[photo] * 6)),
        ("a 24 MP JPEG", print_job(jpeg24)),
        ("6 JPEGs of 24 MP", print_job(*[jpeg24] * 6)),
        ("a 48 MP JPEG fitted", print_job(jpeg48)),
        ("a 48 MP JPEG at actual size", print_job(jpeg48, "--actual-size")),
        ("a 600-dpi A4 scan (PNG, 35 MP)", print_job(scan)),
    ]
    print()
    print("%-32s %10s %12s" % ("picture job", "qv620 ms", "qv620 MB"))
    peaks = {}
    for name, command in jobs:
        times, peak = [], 0
        for _ in range(rounds):
            elapsed, kilobytes = run(command)
            times.append(elapsed)
            peak = max(peak, kilobytes)
        peaks[name] = peak / 1024
        print("%-32s %10.1f %12.1f" % (name, statistics.median(times) * 1000, peaks[name]))
    for one, six in (("a 24 MP photo (BMP)", "6 photos of 24 MP (BMP)"), ("a 24 MP JPEG", "6 JPEGs of 24 MP")):
        print("peak memory, %s / %s: %.2f" % (six, one, peaks[six] / peaks[one]))


def run(command, env=None):
    """Wall seconds and peak resident kilobytes of one child. Written data is flushed first, so
    that each side pays for its own writes: pdftoppm leaves megabytes of picture in the page
    cache, and the next program to flush a file to disk (qv620 does, before it replaces an
    output file) would otherwise wait for them too."""
    os.sync()
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             env=dict(os.environ, **env) if env else None)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    error = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (child.returncode, " ".join(command), error))
    return elapsed, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default=os.path.join(ROOT, "build-release", "bin"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cores", type=int, help="run both sides on this many of the allowed processors")
    parser.add_argument("--pdf-only", action="store_true", help="leave out the picture jobs")
    args = parser.parse_args()
    if args.cores:
        os.sched_setaffinity(0, sorted(os.sched_getaffinity(0))[:args.cores])
    qv620 = os.path.join(args.bin, "qv620")
    with tempfile.TemporaryDirectory(prefix="qv620-print-bench-") as scratch:
        home = os.path.join(scratch, "store")
        job = os.path.join(scratch, "job.bin")
        a4_one, a4_many = os.path.join(scratch, "a4-1.pdf"), os.path.join(scratch, "a4-20.pdf")
        a4_pdf(a4_one, 1)
        a4_pdf(a4_many, 20)
        photo, tiny = os.path.join(scratch, "photo.bmp"), os.path.join(scratch, "tiny.png")
        photo_bmp(photo, 6000, 4000)
        small_png(tiny)
        card = os.path.join(ROOT, "data", "sample_label.pdf")
        peer_out = os.path.join(scratch, "peer")

        def print_job(*files):
            return [qv620, "--home", home, "print", "ZAM QV-620", *files, "--output", job]

        fitted = ["pdftoppm", "-scale-to-x", "1299", "-scale-to-y", "-1"]
        one_thread = {"QV620_RENDER_THREADS": "1"}  # PDF pages rendered where they are drawn
        jobs = [
            ("one card PDF", print_job(card), ["pdftoppm", "-r", "600", card, peer_out]),
            ("one A4 page fitted", print_job(a4_one), fitted + [a4_one, peer_out]),
            ("20 A4 pages fitted", print_job(a4_many), fitted + [a4_many, peer_out]),
            ("20 A4 pages fitted, peer -mono", print_job(a4_many), fitted + ["-mono", a4_many, peer_out]),
            ("20 A4 pages, 1 render thread", (print_job(a4_many), one_thread), fitted + [a4_many, peer_out]),
            ("an 8 x 8 PNG (fixed cost)", print_job(tiny), [qv620, "--home", home, "printer", "list"]),
            ("a 24 MP photo", print_job(photo), None),
            ("6 photos of 24 MP", print_job(*[photo] * 6), None),
        ]
        if args.pdf_only:
            jobs = [job for job in jobs if "PDF" in job[0] or "A4" in job[0]]
        run([qv620, "--home", home, "printer", "list"])  # creates the store outside the timings
        print("%d cores; medians of %d alternating rounds" % (len(os.sched_getaffinity(0)), args.rounds))
        print("%-32s %10s %10s %7s %12s %12s" % ("job", "qv620 ms", "peer ms", "ratio", "qv620 MB", "peer MB"))
        for name, ours, peer in jobs:
            our_times, peer_times, our_peak, peer_peak = [], [], 0, 0
            ours, env = ours if isinstance(ours, tuple) else (ours, None)
            for _ in range(args.rounds):
                elapsed, peak = run(ours, env)
                our_times.append(elapsed)
                our_peak = max(our_peak, peak)
                if peer:
                    elapsed, peak = run(peer)
                    peer_times.append(elapsed)
                    peer_peak = max(peer_peak, peak)
            ours_ms = statistics.median(our_times) * 1000
            if peer:
                peer_ms = statistics.median(peer_times) * 1000
                print("%-32s %10.1f %10.1f %7.2f %12.1f %12.1f" % (name, ours_ms, peer_ms, ours_ms / peer_ms,
                                                                   our_peak / 1024, peer_peak / 1024))
            else:
                print("%-32s %10.1f %10s %7s %12.1f %12s" % (name, ours_ms, "-", "-", our_peak / 1024, "-"))
        if not args.pdf_only:
            picture_memory(print_job, scratch, photo, args.rounds)


if __name__ == "__main__":
    main()

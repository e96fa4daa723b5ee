#!/usr/bin/env python3
"""Reads back from the built tekuran.exe what a Windows player's Explorer and
file properties show, with tools that share no code with the build: the icon
(icoutils' wrestool and icotool, ImageMagick for the pixels) against the
design grids in the source, the version record parsed from its raw bytes, the
manifest, and the DLLs and functions the program imports (MinGW's objdump):
nothing newer than the oldest Windows the manifest names, which would stop
the program there with "entry point not found" before it starts.

    program_file_test.py TEKURAN_EXE ICONS_CPP VERSION
"""

import re
import struct
import xml.etree.ElementTree as ElementTree
import subprocess
import sys
import tempfile
from pathlib import Path

# The standard 16-colour palette the grid characters '0'-'f' index, as
# 0xRRGGBB, written out here apart from the program's own table.
PALETTE = [
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
]

# Windows' own DLLs, present on every installation: anything else would have
# to be shipped beside the program.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "dwmapi.dll", "gdi32.dll",
    "imm32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "oleacc.dll", "oleaut32.dll",
    "shcore.dll", "shell32.dll", "user32.dll", "uxtheme.dll", "winmm.dll",
}

# The manifest's supportedOS ids, by the Windows version each names.
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": ((6, 1), "Windows 7"),
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": ((6, 2), "Windows 8"),
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": ((6, 3), "Windows 8.1"),
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": ((10, 0), "Windows 10"),
}

# Functions of Windows' DLLs that came after Windows 7, by the version (10
# with its build number) that brought them: those a program of this kind
# may come to import, the resolution ones above all. A DLL named with None
# came whole with that version. Such a function must be looked up at run
# time (GetProcAddress) where the program is to start on older systems.
WIN8, WIN81, WIN10 = (6, 2), (6, 3), (10, 0)
NEWER_THAN_WINDOWS_7 = {
    ("user32.dll", "SetProcessDpiAwarenessContext"): (10, 0, 15063),
    ("user32.dll", "GetDpiFromDpiAwarenessContext"): (10, 0, 17134),
    ("user32.dll", "SetThreadDpiHostingBehavior"): (10, 0, 17134),
    **{("user32.dll", name): (10, 0, 14393) for name in (
        "GetDpiForWindow", "GetDpiForSystem", "AdjustWindowRectExForDpi", "GetSystemMetricsForDpi",
        "SystemParametersInfoForDpi", "EnableNonClientDpiScaling", "SetThreadDpiAwarenessContext",
        "GetThreadDpiAwarenessContext", "GetWindowDpiAwarenessContext", "GetAwarenessFromDpiAwarenessContext",
        "AreDpiAwarenessContextsEqual", "IsValidDpiAwarenessContext")},
    **{("user32.dll", name): WIN81 for name in (
        "LogicalToPhysicalPointForPerMonitorDPI", "PhysicalToLogicalPointForPerMonitorDPI")},
    **{("user32.dll", name): WIN8 for name in (
        "SetCoalescableTimer", "EnableMouseInPointer", "GetPointerType", "GetPointerInfo",
        "RegisterPointerInputTarget", "SetDisplayAutoRotationPreferences")},
    ("shcore.dll", None): WIN81,
    ("kernel32.dll", "SetThreadDescription"): (10, 0, 14393),
    ("kernel32.dll", "GetThreadDescription"): (10, 0, 14393),
    ("kernel32.dll", "QueryUnbiasedInterruptTimePrecise"): WIN10,
    **{("kernel32.dll", name): WIN8 for name in (
        "GetSystemTimePreciseAsFileTime", "CreateFile2", "GetCurrentThreadStackLimits", "SetDefaultDllDirectories",
        "AddDllDirectory", "WaitOnAddress", "WakeByAddressSingle", "WakeByAddressAll", "SetThreadInformation",
        "GetProcessMitigationPolicy", "SetProcessMitigationPolicy", "InitializeSynchronizationBarrier")},
}

JAPANESE = 0x0411
UNICODE_CODE_PAGE = 1200

failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}", file=sys.stderr)


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def program_grids(icons_cpp):
    """The 32 and 16 pixel grids of the program's icon, as the source draws them."""
    source = Path(icons_cpp).read_text(encoding="utf-8")
    definition = re.search(r"layouts::kTitleIcon\s*=\s*\{(.*?)\};", source, re.S)
    if not definition:
        sys.exit(f"no kTitleIcon definition in {icons_cpp}")
    grids = {}
    for size, rows_name in re.findall(r"\.size\s*=\s*(\d+),\s*\.rows\s*=\s*(\w+)", definition.group(1)):
        rows = re.search(rf"\b{rows_name}\s*=\s*\{{(.*?)\}};", source, re.S)
        if not rows:
            sys.exit(f"no grid {rows_name} in {icons_cpp}")
        grids[int(size)] = re.findall(r'"([0-9a-f]+)"', rows.group(1))
    return grids


def check_resources(exe):
    """Icon images, icon group and version record in Japanese; the manifest."""
    listing = run("wrestool", "-l", exe)
    resources = [tuple(int(v) for v in m) for m in
                 re.findall(r"--type=(\d+) --name=(\d+) --language=(\d+)", listing)]
    kinds = {3: "icon image", 14: "icon group", 16: "version record", 24: "manifest"}
    for kind, name in kinds.items():
        if not any(t == kind for t, _, _ in resources):
            fail(f"no {name} (type {kind}) in the program file")
    for kind, name, language in resources:
        if kind in (3, 14, 16) and language != JAPANESE:
            fail(f"{kinds[kind]} {name} has language {language:#06x}, not Japanese (0x0411)")
    icon_images = sum(1 for t, _, _ in resources if t == 3)
    if icon_images != 2:
        fail(f"{icon_images} icon images, expected a 32 and a 16 pixel one")
    return listing


def check_icon(exe, grids, work):
    ico = work / "program.ico"
    subprocess.run(["wrestool", "-x", "-t", "14", "-n", "1", "-o", str(ico), exe], check=True)
    entries = run("icotool", "-l", str(ico))
    for size in (32, 16):
        wanted = f"--width={size} --height={size} --bit-depth=4 --palette-size=16"
        if wanted not in entries:
            fail(f"the icon has no {size} x {size} 16-colour image: {entries.strip()}")
    subprocess.run(["icotool", "-x", "-o", str(work), str(ico)], check=True)
    for size, rows in grids.items():
        pngs = list(work.glob(f"program_*_{size}x{size}x4.png"))
        if len(pngs) != 1:
            continue  # already reported above
        pixels = subprocess.run(["convert", str(pngs[0]), "-depth", "8", "rgba:-"],
                                check=True, capture_output=True).stdout
        if len(pixels) != size * size * 4:
            fail(f"{size} px image decodes to {len(pixels)} bytes")
            continue
        # One fault usually spoils many pixels: report the first.
        for y, row in enumerate(rows):
            wrong = next((x for x, c in enumerate(row)
                          if pixels[(y * size + x) * 4:(y * size + x) * 4 + 4]
                          != struct.pack(">I", PALETTE[int(c, 16)] << 8 | 0xFF)), None)
            if wrong is not None:
                at = (y * size + wrong) * 4
                fail(f"{size} px icon pixel ({wrong}, {y}) is {pixels[at:at + 4].hex()}, "
                     f"designed {PALETTE[int(row[wrong], 16)]:06x} opaque")
                break
        else:
            print(f"{size} x {size} icon: 4 bits a pixel, every pixel as designed")


def version_nodes(data, offset, end):
    """The children of a VS_VERSIONINFO node: (key, value bytes, children start, end)."""
    while offset + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        if length == 0:
            break
        key_end = offset + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[offset + 6:key_end].decode("utf-16-le")
        value_start = (key_end + 2 + 3) & ~3
        # Text values count UTF-16 units, binary ones bytes.
        value_bytes = value_length * 2 if kind == 1 else value_length
        value = data[value_start:value_start + value_bytes]
        children = (value_start + value_bytes + 3) & ~3
        yield key, value, children, offset + length
        offset = (offset + length + 3) & ~3


def check_version(exe, version, work):
    raw = work / "version.bin"
    subprocess.run(["wrestool", "-x", "-R", "-t", "16", "-n", "1", "-o", str(raw), exe], check=True)
    data = raw.read_bytes()
    root_key, fixed, children, end = next(version_nodes(data, 0, len(data)), ("", b"", 0, 0))
    if root_key != "VS_VERSION_INFO" or len(fixed) < 24:
        fail(f"version record starts with {root_key!r} and a fixed block of {len(fixed)} bytes")
        return
    major, minor = (int(part) for part in version.split("."))
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    if signature != 0xFEEF04BD:
        fail(f"fixed version block signature {signature:#x}")
    for name, ms, ls in (("file", file_ms, file_ls), ("product", product_ms, product_ls)):
        if (ms, ls) != (major << 16 | minor, 0):
            fail(f"numeric {name} version {ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}, "
                 f"not {major}.{minor}.0.0")

    strings = {}
    translations = []
    for key, _, start, stop in version_nodes(data, children, end):
        for child, value, child_start, child_stop in version_nodes(data, start, stop):
            if key == "StringFileInfo":
                strings[child] = {k: v.decode("utf-16-le").rstrip("\0")
                                  for k, v, _, _ in version_nodes(data, child_start, child_stop)}
            elif key == "VarFileInfo" and child == "Translation":
                translations += [struct.unpack_from("<HH", value, i) for i in range(0, len(value), 4)]
    wanted_table = f"{JAPANESE:04X}{UNICODE_CODE_PAGE:04X}"
    if list(strings) != [wanted_table]:
        fail(f"string tables {list(strings)}, expected only {wanted_table} (Japanese, UTF-16)")
    if translations != [(JAPANESE, UNICODE_CODE_PAGE)]:
        fail(f"translations {translations}, expected Japanese in code page 1200")
    table = strings.get(wanted_table, {})
    for key in ("FileVersion", "ProductVersion"):
        if table.get(key) != version:
            fail(f"{key} is {table.get(key)!r}, not {version!r}")
    if table.get("ProductName") != "テク・ラン":
        fail(f"ProductName is {table.get('ProductName')!r}")
    print(f"version record {wanted_table}: " + ", ".join(f"{k}={v}" for k, v in table.items()))


def check_manifest(exe, work):
    """DPI awareness and the common controls Windows reads before the program
    starts; returns the oldest Windows it names as supported: (version, name)."""
    path = work / "manifest.xml"
    subprocess.run(["wrestool", "-x", "-R", "-t", "24", "-n", "1", "-o", str(path), exe], check=True)
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        fail(f"the manifest is not well-formed XML: {error}")
        return None
    texts = {element.tag.split("}")[-1]: (element.text or "").strip() for element in root.iter()}
    if texts.get("dpiAwareness", "").split(",")[0].strip() != "PerMonitorV2":
        fail(f"dpiAwareness is {texts.get('dpiAwareness')!r}, not PerMonitorV2 first")
    if texts.get("dpiAware", "").lower() != "true/pm":
        fail(f"dpiAware is {texts.get('dpiAware')!r}, not the per-monitor fallback true/pm")
    controls = [element.attrib for element in root.iter()
                if element.attrib.get("name") == "Microsoft.Windows.Common-Controls"]
    if [c.get("version") for c in controls] != ["6.0.0.0"]:
        fail(f"the manifest asks for common controls {controls}, not version 6")
    else:
        print(f"manifest: dpiAwareness {texts['dpiAwareness']}, dpiAware {texts['dpiAware']}, common controls 6")
    ids = [element.attrib.get("Id", "").lower() for element in root.iter() if element.tag.endswith("}supportedOS")]
    unknown = [i for i in ids if i not in SUPPORTED_OS]
    if unknown or not ids:
        fail(f"the manifest's supportedOS ids {ids} are not all known Windows versions")
        return None
    return min(SUPPORTED_OS[i] for i in ids)


def imports(dump):
    """(DLL, function) for every function objdump lists in the import tables."""
    found = set()
    dll = None
    for line in dump.splitlines():
        named = re.match(r"\s*DLL Name: (\S+)", line)
        if named:
            dll = named.group(1).lower()
            found.add((dll, None))
            continue
        # "\t<hint-name RVA>\t <hint> <name>" rows under the DLL's heading.
        row = re.match(r"\s+[0-9a-f]+\s+\d+\s+(\w+)\s*$", line)
        if dll and row:
            found.add((dll, row.group(1)))
    return found


def check_imports(exe, oldest):
    dump = run("x86_64-w64-mingw32-objdump", "-p", exe)
    imported = imports(dump)
    dlls = sorted(dll for dll, function in imported if function is None)
    if not dlls:
        fail("objdump shows no imported DLL at all")
    foreign = [dll for dll in dlls if dll not in SYSTEM_DLLS]
    if foreign:
        fail(f"the program needs DLLs that Windows does not have: {', '.join(foreign)}")
    else:
        print("imports only system DLLs: " + ", ".join(dlls))
    if oldest is None:
        return
    oldest, named = oldest
    if not any(function == "GetProcAddress" for _, function in imported):
        fail("the program imports no GetProcAddress: objdump's listing was not read as expected")
    newer = sorted((f"{function or dll} ({'.'.join(map(str, since))})"
                    for (dll, function), since in NEWER_THAN_WINDOWS_7.items()
                    if since > oldest and (dll, function) in imported))
    if newer:
        fail(f"the manifest names {named}, but the program imports what came later: {', '.join(newer)}")
    else:
        print(f"imports nothing newer than {named}, the oldest the manifest names "
              f"({len(imported) - len(dlls)} functions checked)")


def main():
    exe, icons_cpp, version = sys.argv[1:4]
    grids = program_grids(icons_cpp)
    if sorted(grids) != [16, 32]:
        sys.exit(f"the program icon's grids are {sorted(grids)} pixels, expected 16 and 32")
    with tempfile.TemporaryDirectory() as scratch:
        work = Path(scratch)
        print(check_resources(exe), end="")
        check_icon(exe, grids, work)
        check_version(exe, version, work)
        oldest = check_manifest(exe, work)
        check_imports(exe, oldest)
    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()

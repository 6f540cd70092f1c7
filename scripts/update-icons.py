#!/usr/bin/env python3
"""Copies the interface's glyphs from the npm package @phosphor-icons/core into Tessaron/data/image/ under
the file names the icon catalogue (view/Style/AppIcons.qml) expects.

Usage: scripts/update-icons.py [path to an unpacked @phosphor-icons/core package]
Without an argument the package is fetched with `npm pack` into a temporary folder (nothing is installed).

Every glyph gets a default size of 32 x 32 and the neutral colour #4E6074 in place of "currentColor", so an
icon drawn without tinting still shows on both light and dark surfaces. The pictures that are not glyphs
(logo, splash, welcome and empty-state images) are our own drawings kept in the same folder; this script
never touches them.

The emoji picker's icons (its search and close icons and the category icons, each category also in the
highlight blue #4AA8FF as "<name>-blue.svg") go to Tessaron/data/emoji/icons/, which the "emoji" image
provider serves as image://emoji/icons/<file>.
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
IMAGES = ROOT / "Tessaron" / "data" / "image"

# catalogue file name (without ".svg") -> (glyph name, weight)
GLYPHS = {
    "lock": ("lock", "regular"),
    "lock-simple": ("lock-simple", "regular"),
    "lock-simple-open": ("lock-simple-open", "regular"),
    "lock-key": ("lock-key", "regular"),
    "shield-warning": ("shield-warning", "regular"),
    "not-trusted": ("shield-slash", "regular"),
    "arrows-merge": ("arrows-merge", "regular"),
    "info": ("info", "regular"),
    "detective": ("detective", "regular"),
    "copyright": ("copyright", "regular"),
    "check-square-offset": ("check-square-offset", "regular"),
    "check": ("check", "regular"),
    "checks": ("checks", "regular"),
    "phone": ("phone", "regular"),
    "phone-pause": ("phone-pause", "regular"),
    "chat-teardrop-text": ("chat-teardrop-text", "regular"),
    "users-three-filled": ("users-three", "fill"),
    "plus-circle": ("plus-circle", "regular"),
    "backspace-fill": ("backspace", "fill"),
    "arrow-down-left": ("arrow-down-left", "regular"),
    "arrow-right": ("arrow-right", "regular"),
    "arrow-up-right": ("arrow-up-right", "regular"),
    "arrow-square-out": ("arrow-square-out", "regular"),
    "microphone": ("microphone", "regular"),
    "microphone-slash": ("microphone-slash", "regular"),
    "camera": ("camera", "regular"),
    "video-camera": ("video-camera", "regular"),
    "video-camera-slash": ("video-camera-slash", "regular"),
    "speaker-slash": ("speaker-slash", "regular"),
    "trusted": ("shield-check", "fill"),
    "layout": ("layout", "regular"),
    "pause": ("pause", "regular"),
    "pause-fill": ("pause", "fill"),
    "play": ("play", "regular"),
    "play-fill": ("play", "fill"),
    "file-pdf": ("file-pdf", "regular"),
    "file-text": ("file-text", "regular"),
    "file-image": ("file-image", "regular"),
    "file-plus": ("file-plus", "regular"),
    "file": ("file", "regular"),
    "paperclip": ("paperclip", "regular"),
    "paper-plane-right": ("paper-plane-right", "regular"),
    "smiley": ("smiley", "regular"),
    "smiley-sad": ("smiley-sad", "regular"),
    "copy": ("copy", "regular"),
    "heart": ("heart", "regular"),
    "heart-fill": ("heart", "fill"),
    "record-fill": ("record", "fill"),
    "share-network": ("share-network", "regular"),
    "question": ("question", "regular"),
    "clock": ("clock", "regular"),
    "note": ("note", "regular"),
    "music-notes": ("music-notes", "regular"),
    "sign-out": ("sign-out", "regular"),
    "user-rectangle": ("user-rectangle", "regular"),
    "busy-indicator": ("circle-notch", "bold"),
    "waveform": ("waveform", "regular"),
    "hand-waving": ("hand-waving", "regular"),
    "screencast": ("screencast", "regular"),
    "push-pin": ("push-pin", "regular"),
    "bookmark": ("bookmark-simple", "regular"),
    "license": ("certificate", "regular"),
    "world": ("globe", "regular"),
    "warning-circle": ("warning-circle", "regular"),
    "fullscreen": ("corners-out", "regular"),
    "cell-signal-full": ("cell-signal-full", "regular"),
    "cell-signal-medium": ("cell-signal-medium", "regular"),
    "cell-signal-low": ("cell-signal-low", "regular"),
    "cell-signal-none": ("cell-signal-none", "regular"),
    "desktop": ("desktop", "regular"),
    "calendar-blank": ("calendar-blank", "regular"),
    "calendar": ("calendar", "regular"),
    "bell": ("bell", "regular"),
    "bell-slash": ("bell-slash", "regular"),
    "bell-dnd": ("bell-z", "regular"),
    "voicemail": ("voicemail", "regular"),
    "power": ("power", "regular"),
    "app-window": ("app-window", "regular"),
    "call-forward": ("phone-outgoing", "regular"),
    "presence-note": ("note-pencil", "regular"),
    "reply": ("arrow-bend-up-left", "regular"),
    "forward": ("arrow-bend-up-right", "regular"),
    "search": ("magnifying-glass", "regular"),
    "pdf": ("file-pdf", "fill"),
    "photo": ("image", "regular"),
    "calendar-plus": ("calendar-plus", "regular"),
    "eye": ("eye", "regular"),
    "eye-slash": ("eye-slash", "regular"),
    "caret-down": ("caret-down", "regular"),
    "caret-left": ("caret-left", "regular"),
    "caret-right": ("caret-right", "regular"),
    "caret-up": ("caret-up", "regular"),
    "arrow-clockwise": ("arrow-clockwise", "regular"),
    "user-circle": ("user-circle", "regular"),
    "user-circle-gear": ("user-circle-gear", "regular"),
    "envelope-simple": ("envelope-simple", "regular"),
    "numpad": ("dots-nine", "regular"),
    "phone-fill": ("phone", "fill"),
    "phone-plus": ("phone-plus", "regular"),
    "phone-disconnect": ("phone-disconnect", "regular"),
    "phone-list": ("phone-list", "regular"),
    "phone-transfer": ("phone-transfer", "regular"),
    "address-book": ("address-book", "regular"),
    "address-book-fill": ("address-book", "fill"),
    "chat-teardrop-text-fill": ("chat-teardrop-text", "fill"),
    "dots-three-vertical": ("dots-three-vertical", "regular"),
    "magnifying-glass": ("magnifying-glass", "regular"),
    "x": ("x", "regular"),
    "arrow-elbow-left": ("arrow-elbow-left", "regular"),
    "speaker-high": ("speaker-high", "regular"),
    "stop-filled": ("stop", "fill"),
    "download-simple": ("download-simple", "regular"),
    "trash-simple": ("trash-simple", "regular"),
    "x-circle": ("x-circle", "regular"),
    "pencil-simple": ("pencil-simple", "regular"),
    "gear": ("gear", "regular"),
    "users": ("users", "regular"),
    "globe-hemisphere-west": ("globe-hemisphere-west", "regular"),
    "slideshow": ("slideshow", "regular"),
    "picture-in-picture": ("picture-in-picture", "regular"),
    "video-conference": ("video-conference", "regular"),
    "video-conference-selected": ("video-conference", "fill"),
    "wrench": ("wrench", "regular"),
    "device-mobile-camera": ("device-mobile-camera", "regular"),
    "bell-ringing": ("bell-ringing", "regular"),
    "package": ("package", "regular"),
    "registration_deactivated": ("circle-dashed", "bold"),
    "registration_progress": ("arrows-clockwise", "bold"),
    "registration_error": ("warning-circle", "fill"),
    "presence_online": ("check-circle", "fill"),
    "presence_away": ("clock", "fill"),
    "presence_busy": ("minus-circle", "fill"),
    "presence_do_not_disturb": ("prohibit", "fill"),
    "presence_offline": ("circle", "bold"),
    "clock-countdown": ("clock-countdown", "regular"),
    "hourglass-simple": ("hourglass-simple", "regular"),
}

EMOJI_ICONS_FOLDER = ROOT / "Tessaron" / "data" / "emoji" / "icons"
# emoji picker file name (without ".svg") -> glyph name (regular weight)
EMOJI_ICONS = {"search": "magnifying-glass", "close": "x"}
EMOJI_CATEGORIES = {
    "emoji-smiley": "smiley",
    "emoji-people": "hand-waving",
    "emoji-animal": "paw-print",
    "emoji-food": "hamburger",
    "emoji-activity": "soccer-ball",
    "emoji-travel": "airplane",
    "emoji-object": "lightbulb",
    "emoji-symbol": "hash",
    "emoji-flag": "flag",
}

NEUTRAL = "#4E6074"
HIGHLIGHT = "#4AA8FF"


def fetch_package(workdir: pathlib.Path) -> pathlib.Path:
    subprocess.run(["npm", "pack", "--silent", "@phosphor-icons/core"], cwd=workdir, check=True,
                   stdout=subprocess.DEVNULL)
    archive = next(workdir.glob("phosphor-icons-core-*.tgz"))
    with tarfile.open(archive) as tar:
        tar.extractall(workdir, filter="data") if hasattr(tarfile, "data_filter") else tar.extractall(workdir)
    return workdir / "package"


def glyph_path(package: pathlib.Path, name: str, weight: str) -> pathlib.Path:
    suffix = "" if weight == "regular" else "-" + weight
    return package / "assets" / weight / f"{name}{suffix}.svg"


def convert(svg: str, colour: str = NEUTRAL) -> str:
    svg = svg.replace("currentColor", colour)
    return re.sub(r"<svg ", '<svg width="32" height="32" ', svg, count=1)


# (folder, file name, glyph name, weight, colour) of every picture written.
def pictures():
    for target, (name, weight) in GLYPHS.items():
        yield IMAGES, target, name, weight, NEUTRAL
    for target, name in EMOJI_ICONS.items():
        yield EMOJI_ICONS_FOLDER, target, name, "regular", NEUTRAL
    for target, name in EMOJI_CATEGORIES.items():
        yield EMOJI_ICONS_FOLDER, target, name, "regular", NEUTRAL
        yield EMOJI_ICONS_FOLDER, target + "-blue", name, "regular", HIGHLIGHT


def main() -> int:
    with tempfile.TemporaryDirectory() as tmp:
        package = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else fetch_package(pathlib.Path(tmp))
        missing = []
        written = 0
        EMOJI_ICONS_FOLDER.mkdir(parents=True, exist_ok=True)
        for folder, target, name, weight, colour in pictures():
            source = glyph_path(package, name, weight)
            if not source.is_file():
                missing.append(f"{target}: {source}")
                continue
            (folder / f"{target}.svg").write_text(convert(source.read_text(), colour))
            written += 1
        if missing:
            print("Glyphs not found in the package:\n  " + "\n  ".join(missing), file=sys.stderr)
            return 1
        for folder in (IMAGES, EMOJI_ICONS_FOLDER):
            shutil.copyfile(package / "LICENSE", folder / "LICENSE-phosphor")
    print(f"{written} glyphs written to {IMAGES.relative_to(ROOT)} and {EMOJI_ICONS_FOLDER.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

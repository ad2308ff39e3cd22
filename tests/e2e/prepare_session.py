#!/usr/bin/python3
"""Makes a fresh desktop session ready for a dictation: the provider's key in the Secret
Service and Tavrel's settings written before it starts, as a user who finished onboarding
would have them.

  prepare_session.py --provider elevenlabs|mistral --key KEY
                     [--snippet TRIGGER=REPLACEMENT]... [--set KEY=VALUE]...

The settings file is $XDG_CONFIG_HOME/tavrel/Tavrel.ini (rewritten whole). --set adds any
other text setting. Run it inside the harness (it needs the session bus and the keyring) before
starting tavrel. Importable: prepare(provider, key, snippets, extra).
"""

import argparse
import json
import os
import subprocess
import sys

KEYCHAIN_SERVICE = "fr.tavrel.vivazid"
PROVIDERS = {
    # provider: (settings value of "transcription.provider", keychain account)
    "elevenlabs": ("scribe_v2", "apiKey.11l"),
    "mistral": ("voxtral_mini", "apiKey.mistral"),
}


def settings_path():
    config = os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.environ["HOME"], ".config")
    return os.path.join(config, "tavrel", "Tavrel.ini")


def ini_text(value):
    """A value as the settings file writes text: quoted, with quotes and backslashes escaped,
    so that commas and semicolons stay part of it."""
    if any(ord(character) < 0x20 or ord(character) > 0x7e for character in value):
        raise ValueError(f"only printable ASCII is written here: {value!r}")
    return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'


def ini_data(data):
    """A data value (bytes) as the settings file writes it."""
    return ini_text("@ByteArray(" + data.decode("ascii") + ")")


def store_key(account, key):
    stored = subprocess.run(
        ["secret-tool", "store", f"--label={account} ({KEYCHAIN_SERVICE})",
         "service", KEYCHAIN_SERVICE, "account", account],
        input=key, capture_output=True, text=True, timeout=20)
    if stored.returncode != 0:
        raise RuntimeError(f"secret-tool store failed: {stored.stderr.strip()}")


def write_settings(values):
    path = settings_path()
    os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
    lines = ["[General]"] + [f"{key}={value}" for key, value in values.items()]
    with open(path, "w", encoding="ascii") as settings:
        settings.write("\n".join(lines) + "\n")


def prepare(provider, key, snippets=(), extra=None):
    """Stores the key of `provider` and writes the settings: onboarding done, the provider
    chosen, `snippets` as (trigger, replacement) pairs, then `extra` settings (text, or bytes
    for a data value such as a shortcut's JSON)."""
    provider_value, account = PROVIDERS[provider]
    store_key(account, key)
    values = {
        "ui.hasCompletedOnboarding": "true",
        "transcription.provider": ini_text(provider_value),
    }
    if snippets:
        encoded = json.dumps([{"key": trigger, "value": replacement, "fullMatch": False}
                              for trigger, replacement in snippets], separators=(",", ":"))
        values["savedSnippets"] = ini_data(encoded.encode("ascii"))
    for name, value in (extra or {}).items():
        values[name] = ini_data(value) if isinstance(value, bytes) else ini_text(value)
    write_settings(values)


def pair(text):
    name, separator, value = text.partition("=")
    if not separator or not name:
        raise argparse.ArgumentTypeError(f"expected NAME=VALUE, got {text!r}")
    return name, value


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--provider", choices=sorted(PROVIDERS), required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--snippet", type=pair, action="append", default=[])
    parser.add_argument("--set", type=pair, action="append", default=[])
    arguments = parser.parse_args()
    prepare(arguments.provider, arguments.key, arguments.snippet, dict(arguments.set))
    return 0


if __name__ == "__main__":
    sys.exit(main())

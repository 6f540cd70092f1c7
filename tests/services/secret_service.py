#!/usr/bin/env python3
"""A desktop keyring for the tests: the freedesktop Secret Service (org.freedesktop.secrets) on the session bus, with
one collection under the alias "default" and plain sessions only (the secrets stay on the test's own bus).
What it holds lives in memory and goes with it. Prints "ready" once it owns its name. With --hold-first-store the
first secret it is given is never answered nor kept (a keyring still busy when the program quits); it prints
"store held" then. With --locked its collection is locked, as a login keyring that was not opened: storing, or
reading a secret, first shows a prompt to unlock it; it prints "prompt shown" then, and "prompt dismissed" when the
caller gives up. Nobody answers the prompt, unless --prompt-answer unlock|dismiss says what the person does, after
--prompt-after SECONDS (0 by default): unlocked, it prints "unlocked" and stays so. After each change it prints what
it holds ("holds " and each entry's attributes, without the secret). Each --item ATTRIBUTES SECRET ("name=value,..."),
is an entry it holds from the start, such as a TURN password as older versions kept them
("xdg:schema=org.orvane.Orvane.TurnPassword,user=<user>")."""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

ROOT = "/org/freedesktop/secrets"
COLLECTION = ROOT + "/collection/login"
# The path libsecret names the default collection by.
DEFAULT = ROOT + "/aliases/default"
SESSION = ROOT + "/session/plain"
PROMPTS = ROOT + "/prompt/"
PROPERTIES = "org.freedesktop.DBus.Properties"


class NotSupported(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.NotSupported"


class Exported(dbus.service.Object):
    """An object whose properties are read through org.freedesktop.DBus.Properties."""

    interface = ""

    def properties(self):
        return {}

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.properties()[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties() if interface == self.interface else {}

    @dbus.service.method(PROPERTIES, in_signature="ssv")
    def Set(self, interface, name, value):
        pass


class Item(Exported):
    interface = "org.freedesktop.Secret.Item"

    def __init__(self, keyring, path, label, attributes, secret):
        super().__init__(keyring.bus, path)
        self.keyring = keyring
        self.path = path
        self.label = label
        self.attributes = attributes
        self.secret = secret

    def properties(self):
        return {"Label": dbus.String(self.label), "Attributes": dbus.Dictionary(self.attributes, signature="ss"),
                "Locked": dbus.Boolean(self.keyring.locked), "Created": dbus.UInt64(0), "Modified": dbus.UInt64(0)}

    def value(self):
        return (dbus.ObjectPath(SESSION), dbus.ByteArray(b""), dbus.ByteArray(self.secret), "text/plain")

    @dbus.service.method(interface, in_signature="o", out_signature="(oayays)")
    def GetSecret(self, session):
        return self.value()

    @dbus.service.method(interface, out_signature="o")
    def Delete(self):
        self.keyring.items.remove(self)
        self.remove_from_connection()
        self.keyring.tell()
        return dbus.ObjectPath("/")


class Collection(Exported):
    interface = "org.freedesktop.Secret.Collection"
    SUPPORTS_MULTIPLE_OBJECT_PATHS = True

    def __init__(self, keyring, hold_first_store):
        super().__init__(keyring.bus, COLLECTION)
        self.add_to_connection(keyring.bus, DEFAULT)
        self.keyring = keyring
        self.made = 0
        self.hold = hold_first_store
        self.held = []

    def properties(self):
        return {"Items": dbus.Array([item.path for item in self.keyring.items], signature="o"),
                "Label": dbus.String("Login"), "Locked": dbus.Boolean(self.keyring.locked), "Created": dbus.UInt64(0),
                "Modified": dbus.UInt64(0)}

    @dbus.service.method(interface, in_signature="a{sv}(oayays)b", out_signature="oo",
                         async_callbacks=("answer", "fail"))
    def CreateItem(self, properties, secret, replace, answer, fail):
        if self.keyring.locked:
            prompt = self.keyring.prompt(
                lambda: dbus.ObjectPath(self.create(properties, secret, replace)[0], variant_level=1),
                dbus.ObjectPath("/", variant_level=1))
            answer(dbus.ObjectPath("/"), prompt)
            return
        if self.hold:
            self.hold = False
            self.held.append((answer, fail))
            print("store held", flush=True)
            return
        answer(*self.create(properties, secret, replace))

    def create(self, properties, secret, replace):
        attributes = {str(k): str(v) for k, v in properties.get("org.freedesktop.Secret.Item.Attributes", {}).items()}
        label = str(properties.get("org.freedesktop.Secret.Item.Label", ""))
        value = bytes(secret[2])
        if replace:
            for item in self.keyring.matching(attributes):
                if item.attributes == attributes:
                    item.label, item.secret = label, value
                    self.keyring.tell()
                    return item.path, dbus.ObjectPath("/")
        self.made += 1
        item = Item(self.keyring, COLLECTION + "/" + str(self.made), label, attributes, value)
        self.keyring.items.append(item)
        self.keyring.tell()
        return dbus.ObjectPath(item.path), dbus.ObjectPath("/")

    @dbus.service.method(interface, in_signature="a{ss}", out_signature="ao")
    def SearchItems(self, attributes):
        return dbus.Array([item.path for item in self.keyring.matching(attributes)], signature="o")


class Service(Exported):
    interface = "org.freedesktop.Secret.Service"

    def __init__(self, bus, hold_first_store, locked, answer, after):
        self.bus = bus
        self.items = []
        self.locked = locked
        self.answer = answer
        self.after = after
        self.prompts = 0
        super().__init__(bus, ROOT)
        self.collection = Collection(self, hold_first_store)
        Session(bus)

    def prompt(self, unlocked, dismissed):
        """A new prompt to unlock the keyring, whose result is unlocked() once it is, else dismissed."""
        self.prompts += 1
        return Prompt(self, PROMPTS + str(self.prompts), unlocked, dismissed).path

    def tell(self):
        entries = sorted(",".join(k + "=" + v for k, v in sorted(item.attributes.items())) for item in self.items)
        print("holds " + " ".join("[" + entry + "]" for entry in entries), flush=True)

    def matching(self, attributes):
        return [item for item in self.items
                if all(item.attributes.get(str(k)) == str(v) for k, v in attributes.items())]

    def properties(self):
        return {"Collections": dbus.Array([dbus.ObjectPath(COLLECTION)], signature="o")}

    @dbus.service.method(interface, in_signature="sv", out_signature="vo")
    def OpenSession(self, algorithm, argument):
        if algorithm != "plain":
            raise NotSupported("only plain sessions")
        return dbus.String("", variant_level=1), dbus.ObjectPath(SESSION)

    @dbus.service.method(interface, in_signature="a{ss}", out_signature="aoao")
    def SearchItems(self, attributes):
        found = dbus.Array([item.path for item in self.matching(attributes)], signature="o")
        none = dbus.Array([], signature="o")
        return (none, found) if self.locked else (found, none)

    @dbus.service.method(interface, in_signature="aoo", out_signature="a{o(oayays)}")
    def GetSecrets(self, paths, session):
        return dbus.Dictionary({item.path: item.value() for item in self.items if item.path in paths},
                               signature="o(oayays)")

    @dbus.service.method(interface, in_signature="ao", out_signature="aoo")
    def Unlock(self, paths):
        if self.locked:
            prompt = self.prompt(lambda: dbus.Array(paths, signature="o", variant_level=1),
                                 dbus.Array([], signature="o", variant_level=1))
            return dbus.Array([], signature="o"), prompt
        return dbus.Array(paths, signature="o"), dbus.ObjectPath("/")

    @dbus.service.method(interface, in_signature="s", out_signature="o")
    def ReadAlias(self, name):
        return dbus.ObjectPath(COLLECTION if name == "default" else "/")


class Prompt(dbus.service.Object):
    """A prompt to unlock the keyring: shown, then answered as the keyring's --prompt-answer says, or never. It
    completes with the result of the call that made it (unlocked), or dismissed with an empty one of its type."""

    interface = "org.freedesktop.Secret.Prompt"

    def __init__(self, keyring, path, unlocked, dismissed):
        super().__init__(keyring.bus, path)
        self.keyring = keyring
        self.path = dbus.ObjectPath(path)
        self.unlocked = unlocked
        self.dismissed = dismissed
        self.timer = None

    def complete(self, dismissed):
        if self.timer is not None:
            GLib.source_remove(self.timer)
            self.timer = None
        if dismissed:
            result = self.dismissed
        else:
            self.keyring.locked = False
            print("unlocked", flush=True)
            result = self.unlocked()
        self.Completed(dismissed, result)
        self.remove_from_connection()

    @dbus.service.method(interface, in_signature="s")
    def Prompt(self, window):
        print("prompt shown", flush=True)
        if self.keyring.answer is not None:
            def answered():
                self.timer = None
                if self.keyring.answer == "dismiss":
                    print("the person dismissed the prompt", flush=True)
                self.complete(self.keyring.answer == "dismiss")
                return False
            self.timer = GLib.timeout_add(int(self.keyring.after * 1000), answered)

    @dbus.service.method(interface)
    def Dismiss(self):
        print("prompt dismissed", flush=True)
        self.complete(True)

    @dbus.service.signal(interface, signature="bv")
    def Completed(self, dismissed, result):
        pass


class Session(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, SESSION)

    @dbus.service.method("org.freedesktop.Secret.Session")
    def Close(self):
        pass


def option(arguments, name, default=None):
    return arguments[arguments.index(name) + 1] if name in arguments else default


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    arguments = sys.argv[1:]
    service = Service(bus, "--hold-first-store" in arguments, "--locked" in arguments,
                      option(arguments, "--prompt-answer"), float(option(arguments, "--prompt-after", "0")))
    for at in [i for i, argument in enumerate(arguments) if argument == "--item"]:
        attributes = dict(pair.split("=", 1) for pair in arguments[at + 1].split(","))
        service.collection.create({"org.freedesktop.Secret.Item.Attributes": attributes},
                                  ("", b"", arguments[at + 2].encode(), ""), False)
    name = dbus.service.BusName("org.freedesktop.secrets", bus, do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del service, name


if __name__ == "__main__":
    sys.exit(main())

"""What a screen reader hears, end to end over AT-SPI.

Run inside an X server and a D-Bus session of its own (screen_reader.sh does
that): starts the accessibility bus, then the program with Qt's bridge forced
on, and drives it as an Orca user would, through the accessibility tree only:
the menu, text boxes filled through their editable text, buttons pressed
through their actions. Checks what each control is called and described as,
and that the results read back are those roadcalc computes.

    screen_reader.py ROADWORKS ROADCALC
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

# Waiting is for a process to come up or a window to appear: generous, and
# only ever the limit of a loop that ends as soon as the thing is there.
PATIENCE = 30.0


program = None


def wait_for(what, probe):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        if program and program.poll() is not None:
            sys.exit("the program ended with %d while waiting for %s" % (program.returncode, what))
        time.sleep(0.1)
    sys.exit("gave up waiting for " + what)


def start_accessibility_bus():
    launcher = next(path for path in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                    if os.path.exists(path))
    process = subprocess.Popen([launcher, "--launch-immediately"])
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def address():
        try:
            reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                      GLib.VariantType("(s)"), Gio.DBusCallFlags.NO_AUTO_START, 1000, None)
            return reply.unpack()[0]
        except GLib.Error:
            return None

    wait_for("the accessibility bus", address)
    return process


def children(node):
    return [c for c in (node.get_child_at_index(i) for i in range(node.get_child_count())) if c is not None]


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def role(node):
    return node.get_role_name()


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def application(name):
    desktop = Atspi.get_desktop(0)
    return next((a for a in children(desktop) if a.get_name() == name), None)


def window(app, caption):
    return next((w for w in children(app) if w.get_name() == caption and showing(w)), None)


def find(top, role_name, name):
    return next((n for n in walk(top) if role(n) == role_name and n.get_name() == name), None)


# Qt lists the press of a button or a menu entry as its first action.
def press(node):
    Atspi.Action.do_action(node, 0)


def text_of(node):
    return Atspi.Text.get_text(node, 0, -1)


def text_boxes(top):
    return [n for n in walk(top) if role(n) == "text"]


failures = []


def expect(what, seen, wanted):
    if seen != wanted:
        failures.append("%s: saw %r, wanted %r" % (what, seen, wanted))


def roadcalc(program, sheet, fields):
    out = subprocess.run([program, sheet] + ["%s=%s" % kv for kv in fields.items()], check=True,
                         capture_output=True, text=True).stdout
    return dict(line.split("=", 1) for line in out.splitlines())


def main():
    global program
    roadworks, roadcalc_program = sys.argv[1], sys.argv[2]
    bus = start_accessibility_bus()
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_QPA_PLATFORM", None)
    program = subprocess.Popen([roadworks], env=env)
    try:
        Atspi.init()
        app = wait_for("the program on the accessibility bus", lambda: application("roadworks"))
        main_window = wait_for("the main window", lambda: window(app, "工程量计算"))
        print("main window:", role(main_window), repr(main_window.get_name()))
        for role_name, name in [("push button", "退出"), ("image", "欢迎光临!"), ("menu item", "工程量计算"),
                                ("menu item", "信息资料"), ("menu item", "电力"), ("menu item", "退出")]:
            node = find(main_window, role_name, name)
            print("  %-12s %r %s" % (role_name, name, "found" if node else "MISSING"))
            if not node:
                failures.append("main window has no %s %r" % (role_name, name))

        # A calculator sheet, opened from the menu, filled and calculated.
        press(find(main_window, "menu item", "道路工程量（无机非分隔带）"))
        sheet = wait_for("the sheet cjsl", lambda: window(app, "道路工程量（无机非分隔带）"))
        boxes = text_boxes(sheet)
        print("cjsl: %s, %d text boxes" % (role(sheet), len(boxes)))
        expect("role of the sheet cjsl", role(sheet), role(main_window))
        for box in boxes:
            print("  %-24s %s" % (box.get_name(), box.get_description()))
            if not box.get_name():
                failures.append("a text box of cjsl has no name")
        by_name = {box.get_name(): box for box in boxes}
        typed = {"车道面积": "1000", "侧石长度": "200", "人行道面积": "500", "筑边平石长度": "100"}
        for name, text in typed.items():
            Atspi.EditableText.set_text_contents(by_name[name], text)
        press(find(sheet, "push button", "计算"))
        wait_for("the results", lambda: text_of(by_name["车行道 细粒式沥青"]) != "")
        wanted = roadcalc(roadcalc_program, "cjsl", {"cdmj": "1000", "cscd": "200", "rxdmj": "500", "zbpscd": "100"})
        for name, field in [("车行道 细粒式沥青", "xlslqsl"), ("车行道 二灰碎石", "ehsssl"), ("人行道 平石", "pssl"),
                            ("人行道 混凝土护脚", "hnthjsl")]:
            expect("result %s" % name, text_of(by_name[name]), wanted[field])
            print("  read back %s = %s" % (name, text_of(by_name[name])))
        expect("description of 车行道 细粒式沥青", by_name["车行道 细粒式沥青"].get_description(), "结果")
        expect("description of 人行道 平石", by_name["人行道 平石"].get_description(), "结果，米")
        expect("description of 车道面积", by_name["车道面积"].get_description(), "")
        expect("name of a thickness", "车行道 细粒式沥青 厚度（米）" in by_name, True)
        press(find(sheet, "push button", "退出"))
        wait_for("the main window again", lambda: window(app, "工程量计算"))

        # The traffic sheet: a frame, and counts named by their pictures.
        press(find(main_window, "menu item", "交通工程量"))
        traffic = wait_for("the sheet jtgcl", lambda: window(app, "交通工程量"))
        frame = find(traffic, "panel", "地面标线")
        print("jtgcl: frame %r as %s" % (frame.get_name() if frame else None, role(frame) if frame else "-"))
        if not frame:
            failures.append("jtgcl has no frame named 地面标线")
        else:
            inside = {box.get_name(): box.get_description() for box in text_boxes(frame)}
            print("  in the frame:", inside)
            expect("count of straight arrows", inside.get("地面标线 直行箭头"), "个")
            expect("other marking area", inside.get("地面标线 其他标线面积"), "平方米")
        press(find(traffic, "push button", "退出"))
        wait_for("the main window again", lambda: window(app, "工程量计算"))
        press(find(main_window, "push button", "退出"))
        expect("exit status", program.wait(timeout=PATIENCE), 0)
    finally:
        if program.poll() is None:
            program.kill()
        bus.terminate()
        bus.wait()

    for failure in failures:
        print("FAIL:", failure)
    print("screen reader: %s" % ("%d checks failed" % len(failures) if failures else "everything as expected"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

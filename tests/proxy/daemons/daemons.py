#!/usr/bin/env python3
"""Starts and stops the real proxy daemons that the proxy tests connect through, on loopback.

    daemons.py start DIR   writes DIR/daemons.ini (ports and logins) once every daemon listens
    daemons.py stop DIR    ends the daemons that start left running (by their process groups)

Each daemon runs under `timeout`, so it ends by itself even when stop never comes. The login
instance of dante checks logins against the system's user database; nss_wrapper hands it private
files with the test user, so the machine's own files are untouched.
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
LIFETIME = "900"  # seconds; far beyond a test run
SOCKS_LOGIN = ("zelkproxy", "socks-pass-1")
MICRO_LOGIN = ("zelkmicro", "micro-pass-2")
# user:password of 61 bytes: its base64 form is longer than one 72-character line.
HTTP_LOGIN = ("zelk-http-user-with-a-long-name", "and-a-long-password-0123456789")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def fill(template, out, **values):
    with open(os.path.join(HERE, template)) as f:
        text = f.read()
    for key, value in values.items():
        text = text.replace("@%s@" % key, str(value))
    with open(out, "w") as f:
        f.write(text)


def password_files(directory):
    """Private passwd, group and shadow files for the login instance, handed to it through
    nss_wrapper: the system's users (dante switches to nobody) plus the test user, whose shadow
    entry is the only one. The machine's own files stay untouched."""
    user, password = SOCKS_LOGIN
    passwd = os.path.join(directory, "passwd")
    shadow = os.path.join(directory, "shadow")
    with open("/etc/passwd") as f:
        users = [line for line in f if not line.startswith(user + ":")]
    with open(passwd, "w") as f:
        f.writelines(users)
        f.write("%s:x:64990:65534::/nonexistent:/usr/sbin/nologin\n" % user)
    hashed = subprocess.run(["openssl", "passwd", "-6", password], check=True, capture_output=True,
                            text=True).stdout.strip()
    with open(shadow, "w") as f:
        f.write("%s:%s:19000:0:99999:7:::\n" % (user, hashed))
    os.chmod(shadow, 0o600)
    group = os.path.join(directory, "group")
    shutil.copyfile("/etc/group", group)
    return {"LD_PRELOAD": "libnss_wrapper.so", "NSS_WRAPPER_PASSWD": passwd, "NSS_WRAPPER_GROUP": group,
            "NSS_WRAPPER_SHADOW": shadow}


def launch(directory, name, command, env):
    log = open(os.path.join(directory, name + ".log"), "w")
    process = subprocess.Popen(["timeout", LIFETIME] + command, stdin=subprocess.DEVNULL, stdout=log,
                               stderr=subprocess.STDOUT, start_new_session=True, env=dict(os.environ, **env))
    return process


def wait_listening(port, process, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if process.poll() is not None:
            return False
        with socket.socket() as s:
            s.settimeout(0.2)
            if s.connect_ex(("127.0.0.1", port)) == 0:
                return True
        time.sleep(0.05)
    return False


def stop(directory):
    pids_file = os.path.join(directory, "pids")
    if not os.path.exists(pids_file):
        return 0
    with open(pids_file) as f:
        groups = [int(line) for line in f if line.strip()]
    for group in groups:
        try:
            os.killpg(group, signal.SIGTERM)
        except ProcessLookupError:
            pass
    end = time.monotonic() + 3
    for group in groups:
        while time.monotonic() < end:
            try:
                os.killpg(group, 0)
            except ProcessLookupError:
                break
            time.sleep(0.05)
        else:
            try:
                os.killpg(group, signal.SIGKILL)
            except ProcessLookupError:
                pass
    os.remove(pids_file)
    return 0


def start(directory):
    os.makedirs(directory, exist_ok=True)
    stop(directory)  # what an interrupted run may have left
    ports = {name: free_port() for name in ("dante", "dante_login", "tinyproxy", "tinyproxy_login", "microsocks")}
    conf = lambda name: os.path.join(directory, name + ".conf")
    fill("dante.conf.in", conf("dante"), PORT=ports["dante"], LOG=os.path.join(directory, "dante.out"))
    fill("dante-login.conf.in", conf("dante_login"), PORT=ports["dante_login"],
         LOG=os.path.join(directory, "dante_login.out"))
    fill("tinyproxy.conf.in", conf("tinyproxy"), PORT=ports["tinyproxy"], AUTH="")
    fill("tinyproxy.conf.in", conf("tinyproxy_login"), PORT=ports["tinyproxy_login"],
         AUTH="BasicAuth %s %s" % HTTP_LOGIN)
    login_files = password_files(directory)
    commands = {
        "dante": ["danted", "-f", conf("dante")],
        "dante_login": ["danted", "-f", conf("dante_login")],
        "tinyproxy": ["tinyproxy", "-d", "-c", conf("tinyproxy")],
        "tinyproxy_login": ["tinyproxy", "-d", "-c", conf("tinyproxy_login")],
        "microsocks": ["microsocks", "-i", "127.0.0.1", "-p", str(ports["microsocks"]),
                       "-u", MICRO_LOGIN[0], "-P", MICRO_LOGIN[1]],
    }
    started = {}
    with open(os.path.join(directory, "pids"), "w") as pids:
        for name, command in commands.items():
            started[name] = launch(directory, name, command, login_files if name == "dante_login" else {})
            pids.write("%d\n" % started[name].pid)
    for name, process in started.items():
        if not wait_listening(ports[name], process):
            sys.stderr.write("daemons.py: %s does not listen on 127.0.0.1:%d; its log:\n" % (name, ports[name]))
            with open(os.path.join(directory, name + ".log")) as f:
                sys.stderr.write(f.read())
            stop(directory)
            return 1
    with open(os.path.join(directory, "daemons.ini"), "w") as f:
        f.write("[ports]\n")
        for name, port in ports.items():
            f.write("%s=%d\n" % (name, port))
        for section, (user, password) in (("socks_login", SOCKS_LOGIN), ("micro_login", MICRO_LOGIN),
                                          ("http_login", HTTP_LOGIN)):
            f.write("[%s]\nuser=%s\npassword=%s\n" % (section, user, password))
    print("proxy daemons listening: " + ", ".join("%s %d" % item for item in ports.items()))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop"):
        sys.stderr.write(__doc__)
        sys.exit(2)
    sys.exit(start(sys.argv[2]) if sys.argv[1] == "start" else stop(sys.argv[2]))

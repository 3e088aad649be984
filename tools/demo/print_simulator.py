#!/usr/bin/env python3
"""The print service of the demo restaurant. It takes the serving tickets the station hands
over - rows of print_task and .pf files (UTF-16LE with a byte-order mark) in the print folder -
and prints each as a readable slip into its log; it answers the status request on TCP port 2011
("status" and a NUL; the reply is UTF-16LE text "<printer>,<digits>;..." ending in a NUL) and
reports a printer problem in its first reply and every K-th after it, so the
station's notice can be seen.

    print_simulator.py [--listen ADDRESS] [--port 2011] [--folder PRINT_DIR] [--rows]
                       [--out SLIP_DIR] [--seed N] [--problem-every K]

Every document received is kept as it came in SLIP_DIR (NNNNNN.json, UTF-8, numbered on from
the highest number already there, so a restarted service never replaces a slip) and its slip is
appended to SLIP_DIR/slips.txt. A print_task row is removed once taken, as the print service
consumes it. The database is the one of QV_DB_* (scripts/posdb.sh; QV_DB_NAME, default
brisko_pos)."""
import argparse
import json
import os
import random
import socket
import sys
import threading
import time

from posdb_client import PosDb

CONNECTIONS = {0: "serial port", 1: "parallel port"}


def slip_text(doc):
    """A serving ticket as the pass printer would print it."""
    kind = CONNECTIONS.get(doc.get("printer_type"), "by name")
    out = [f"---- {doc.get('head', '')} ---- to {doc.get('printer', '')} ({kind}, {doc.get('paper_width', '?')} mm)",
           f"Table {doc.get('tbl_name', '')}   order {doc.get('serial', '')}   check {doc.get('chk_num', '')}"
           f"{' ' + doc['chk_name'] if doc.get('chk_name') else ''}   guests {doc.get('gst_num', '')}   "
           f"{doc.get('emp_name', '')}   {doc.get('time', '')}"]
    for item in doc.get("items", []):
        name = item.get("name", "")
        if item.get("name2"):
            name += " / " + item["name2"]
        num = item.get("num", 0)
        unit = f" ({item['unit']})" if item.get("unit") else ""
        out.append(f"  {num:g} x {name}{unit}   line {item.get('print_id', '')}  "
                   f"price {item.get('price', '')}  total {item.get('total', '')}")
        if item.get("desc"):
            out.append(f"      {item['desc']}")
    return "\n".join(out)


class PrintService:
    def __init__(self, out_dir, log):
        self.out_dir, self.log = out_dir, log
        self.count = 0
        self.lock = threading.Lock()
        self.last_printer = ""
        if out_dir:
            os.makedirs(out_dir, exist_ok=True)
            # A restart goes on after the slips an earlier run kept.
            numbers = [int(n[:-5]) for n in os.listdir(out_dir) if n.endswith(".json") and n[:-5].isdigit()]
            self.count = max(numbers, default=0)

    def receive(self, text, source):
        with self.lock:
            self.count += 1
            number = self.count
            try:
                doc = json.loads(text)
                slip = slip_text(doc)
                self.last_printer = str(doc.get("printer", "")) or self.last_printer
            except (ValueError, AttributeError) as error:
                slip = f"---- not a ticket ({error}) ----\n{text}"
            self.log(f"ticket {number} from {source}\n{slip}")
            if self.out_dir:
                with open(os.path.join(self.out_dir, f"{number:06d}.json"), "w", encoding="utf-8") as f:
                    f.write(text)
                with open(os.path.join(self.out_dir, "slips.txt"), "a", encoding="utf-8") as f:
                    f.write(f"[{number:06d} from {source}]\n{slip}\n\n")


def read_pf(path):
    """The document of a .pf file: UTF-16LE after the byte-order mark FF FE."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"\xff\xfe":
        raise ValueError("no UTF-16LE byte-order mark")
    return data[2:].decode("utf-16-le")


def watch_folder(folder, service, log, stop):
    while not stop.is_set():
        try:
            names = sorted(n for n in os.listdir(folder) if n.endswith(".pf"))
        except OSError:
            names = []
        for name in names:
            path = os.path.join(folder, name)
            try:
                # A file still being written is picked up at the next look.
                if time.time() - os.path.getmtime(path) < 0.2:
                    continue
                text = read_pf(path)
                os.remove(path)
            except (OSError, ValueError, UnicodeDecodeError) as error:
                log(f"{name}: {error}")
                try:
                    os.replace(path, path + ".bad")
                except OSError:
                    pass
                continue
            service.receive(text, name)
        stop.wait(0.3)


def watch_rows(db, service, log, stop):
    while not stop.is_set():
        try:
            # HEX keeps the document byte for byte, whatever characters it holds.
            for row_id, data in db.run("SELECT id, HEX(data) FROM print_task ORDER BY id;"):
                service.receive(bytes.fromhex(data).decode("utf-8", "replace"), f"print_task row {row_id}")
                # Taken: the row goes (a restarted service does not print it again).
                db.run(f"DELETE FROM print_task WHERE id = {int(row_id)};")
        except (RuntimeError, ValueError) as error:
            log(f"database: {error}")
        stop.wait(0.5)


def status_reply(number, rnd, every, service):
    """The first reply and every K-th after it report one printer's problem (digits 2 to 5 of
    the station's codes: printer error, cover open, out of paper, hardware error); the others
    report none (an empty text)."""
    if every > 0 and number % every == 1 % every:
        printer = service.last_printer or "PASS-80"
        return f"{printer},{rnd.choice('2345')};"
    return ""


def serve_status(listener, rnd, every, service, log, stop):
    listener.settimeout(0.5)
    number = 0
    while not stop.is_set():
        try:
            conn, peer = listener.accept()
        except socket.timeout:
            continue
        except OSError:
            return
        with conn:
            conn.settimeout(2)
            request = b""
            try:
                while b"\0" not in request and len(request) < 64:
                    chunk = conn.recv(64)
                    if not chunk:
                        break
                    request += chunk
                number += 1
                reply = status_reply(number, rnd, every, service)
                conn.sendall((reply + "\0").encode("utf-16-le"))
            except OSError as error:
                log(f"status request from {peer[0]}: {error}")
                continue
        log(f"status request {request!r}: {('reported ' + repr(reply)) if reply else 'all printers fine'}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--listen", default="127.0.0.1", help="loopback address for the status requests")
    parser.add_argument("--port", type=int, default=2011, help="0: no status service (file mode has none)")
    parser.add_argument("--folder", help="print folder to take .pf files from")
    parser.add_argument("--rows", action="store_true", help="take print_task rows from the POS database")
    parser.add_argument("--out", help="folder for the received documents and slips.txt")
    parser.add_argument("--seed", type=int, default=20261218)
    parser.add_argument("--log", help="also append every line of the log to this file")
    parser.add_argument("--problem-every", type=int, default=4, help="the first status reply and every K-th after it report a problem (0: never)")
    args = parser.parse_args()
    if not args.listen.startswith("127."):
        parser.error("the demo print service listens on loopback addresses only")

    log_file = open(args.log, "a", encoding="utf-8") if args.log else None

    def log(text):
        line = time.strftime("%H:%M:%S ") + "print: " + text
        print(line, flush=True)
        if log_file:
            log_file.write(line + "\n")
            log_file.flush()

    service = PrintService(args.out, log)
    stop = threading.Event()
    listener = None
    workers = []
    if args.port:
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind((args.listen, args.port))
        listener.listen(8)
        workers.append(threading.Thread(target=serve_status, daemon=True,
                                        args=(listener, random.Random(args.seed), args.problem_every, service, log, stop)))
    if args.folder:
        os.makedirs(args.folder, exist_ok=True)
        workers.append(threading.Thread(target=watch_folder, args=(args.folder, service, log, stop), daemon=True))
    if args.rows:
        workers.append(threading.Thread(target=watch_rows, args=(PosDb.from_environment(os.environ.get("QV_DB_NAME", "brisko_pos")), service, log, stop),
                                        daemon=True))
    for w in workers:
        w.start()
    log((f"status requests on {args.listen}:{args.port}" if args.port else "no status service")
        + (f", print folder {args.folder}" if args.folder else "") + (", print_task rows" if args.rows else ""))
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass
    finally:
        stop.set()
        if listener:
            listener.close()
    return 0


if __name__ == "__main__":
    import signal

    def terminate(*_):
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, terminate)
    sys.exit(main())

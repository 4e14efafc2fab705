#!/usr/bin/env python3
"""Writes COUNT label lines of mixed kinds (shipping, stock, serial and price labels) to standard
output, the same lines for the same COUNT and SEED, for the batch benchmark."""
import random
import sys

STREETS = ["Harbour Road", "Mill Lane", "Kingsway", "Rue de la Gare", "Hauptstraße", "Via Roma", "Station Square"]
TOWNS = ["Bristol", "Lyon", "Köln", "Torino", "Aarhus", "Gent", "Porto", "Leeds"]
ITEMS = ["bolt M8x40", "washer 8.4", "cable tie 200mm", "fuse 5A", "hinge 60mm", "gasket DN50", "relay 24V"]


def shipping(r):
    return (f"SHIP TO: {r.choice(['A.', 'J.', 'M.', 'K.'])} {r.choice(['Berg', 'Okafor', 'Lindqvist', 'Moreau'])}, "
            f"{r.randint(1, 240)} {r.choice(STREETS)}, {r.randint(1000, 99999)} {r.choice(TOWNS)}; "
            f"parcel {r.randint(1, 9)}/{r.randint(9, 12)}; weight {r.randint(1, 30000) / 1000:.3f} kg; "
            f"ref {r.randint(10**11, 10**12 - 1)}")


def stock(r):
    lines = [f"{r.randint(1, 500):>4} x {r.choice(ITEMS)} @ {r.randint(5, 9999) / 100:.2f}"
             for _ in range(r.randint(1, 8))]
    return f"LOT {r.randint(100000, 999999)} | " + " | ".join(lines)


def serial(r):
    return f"SN{r.randint(10**9, 10**10 - 1)}-{r.choice('ABCDEFGH')}{r.randint(10, 99)}"


def digits(r):
    return "".join(r.choice("0123456789") for _ in range(r.randint(20, 180)))


def price(r):
    return f"{r.choice(ITEMS).upper()} {r.randint(1, 999)},{r.randint(0, 99):02d} € incl. VAT {r.choice([7, 19, 20, 21])}%"


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 417
    r = random.Random(seed)
    kinds = [shipping, stock, serial, digits, price]
    out = sys.stdout
    for _ in range(count):
        out.write(r.choice(kinds)(r) + "\n")


if __name__ == "__main__":
    main()

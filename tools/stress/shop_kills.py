#!/usr/bin/env python3
"""Kills the game at random moments of shop purchases and free claims, many times over, then checks that every
purchase the store charged for and every claim that the save counts was paid exactly once.

    python3 tools/stress/shop_kills.py [--rounds 120] [--seed 1] [--keep DIR]

Purchases buy a pack of coins through the store's sheet; claims pay rubies, free or for a video. At the end the
coins must be the start plus one pack for each receipt (the first doubled), and the rubies a fixed amount for each
claim that the save has counted.
"""

import argparse
import json
import pathlib
import random
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
CLAIMS = 120
CLAIM_RUBIES = 7
PACK_COINS = 5000
PACK_PRODUCT = "coins_pack_1"

FREE_COINS = {"free_resources": {"entries": [{
    "unique_id": "ShopCoins", "item_variant": "FreeResourcesYellow",
    "params": [{"reset_time_seconds": 864000, "attempt_types": ["Free", "RV"] * (CLAIMS // 2),
                "rewards": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": CLAIM_RUBIES}]}]}]}}

# What opens over the lobby by itself at a launch would hide the shop's button after a restart: the weekly league, from
# the fifth flight, asking for a racer's name, and the bonus promo, after ten launches without a purchase.
NO_LEAGUES = {"features": [{"feature": "WeeklyLeagues", "unlock_level": 1000}]}
NO_BONUS_PROMO = {"SessionsWithoutPurchase": 1000000}

# The claim button, free or video, stands at one place on the card.
CLAIM_BUTTON = "0.778 0.307"


def open_shop():
    return ["tap ShopButton", 'wait-for "FREE STUFF" 10', "wait 1"]


LOBBY = "include " + str(ROOT / "tests/scenarios/steps/lobby.txt")
# A video that the kill cut short pays at the next start, in a popup over the lobby.
BACK_IN_LOBBY = ["wait-state LobbyState 60", "tap-if ClaimButton 4", "wait-for StartButton 60", "wait 1"]


def after_kill():
    return ["kill"] + BACK_IN_LOBBY


def script(rounds, rng):
    lines = ["tutorials off", "config rv " + json.dumps(FREE_COINS), "config feature_unlock " + json.dumps(NO_LEAGUES),
             "config bonus_promo " + json.dumps(NO_BONUS_PROMO), "jump-to-city 0 5", LOBBY, "dump"]
    kinds = []
    for _ in range(rounds):
        kind = rng.choice(["purchase", "claim", "claim"])
        kinds.append(kind)
        lines += open_shop()
        if kind == "purchase":
            lines += ['drag 0.5 0.85 0.5 0.35 0.6', "wait 1", 'tap "$0.99"', 'wait-for "Bag of Coins" 5', "wait 0.5",
                      "tap StoreSheet/Panel/Buy", f"wait {rng.uniform(0, 2.5):.2f}"]
        else:
            lines += [f"tap-at {CLAIM_BUTTON}", f"wait {rng.uniform(0, 5):.2f}"]
        lines += after_kill()
    lines += ["restart"] + BACK_IN_LOBBY + ["wait 3"]
    return "\n".join(lines) + "\n", kinds


def last_values(journal):
    """The last value of each key of the preferences' journal; a torn last line is no value."""
    values = {}
    for line in journal.read_text(errors="replace").splitlines():
        fields = line.split("\t")[1:]
        if fields[:1] == ["%B"]:  # a batch: several keys and values on one line
            fields = fields[1:]
        for key, value in zip(fields[::2], fields[1::2]):
            if value.startswith("s"):
                values[key] = value[1:]
    return values


def receipts(path):
    charged, finished = [], set()
    if path.exists():
        for line in path.read_text().splitlines():
            try:
                entry = json.loads(line)
            except ValueError:
                continue
            if entry.get("call") == "purchase":
                charged.append(entry)
            elif entry.get("call") == "finish":
                finished.add(entry["transactionId"])
    return charged, finished


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=120)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", type=pathlib.Path, help="a new or empty folder for the save, the script and the shots")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error(f"--rounds takes 1 or more, not {args.rounds}")
    # An earlier run's receipts and save would count with this run's.
    if args.keep and args.keep.exists() and (not args.keep.is_dir() or any(args.keep.iterdir())):
        parser.error(f"--keep takes a new or empty folder, not {args.keep}")

    work = args.keep or pathlib.Path(tempfile.mkdtemp(prefix="shop_kills"))
    data = work / "data"
    text, kinds = script(args.rounds, random.Random(args.seed))
    work.mkdir(parents=True, exist_ok=True)
    play = work / "shop_kills.txt"
    play.write_text(text)
    run = subprocess.run([str(ROOT / "run"), "drive", str(play), "--data-dir", str(data), "--out", str(work)],
                         capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stdout[-3000:], run.stderr[-3000:], sep="\n")
        return 1

    dump = next(json.loads(line) for line in run.stdout.splitlines() if line.startswith("{"))
    start_coins = float(dump["texts"][0].replace(" ", ""))
    values = last_values(data / "preferences.journal")
    balances = json.loads(values["Currency"])["Balances"]
    delivered = json.loads(values["Purchases"])["Delivered"]
    entry = next(e for e in json.loads(values["ShopFreeResources"])["Entries"] if e["Id"] == "ShopCoins")
    charged, finished = receipts(data / "store_receipts.jsonl")

    ids = [r["transactionId"] for r in charged]
    counted = CLAIMS - entry["RemainingPurchases"]
    expected_coins = start_coins + PACK_COINS * (len(ids) + (1 if ids else 0))
    expected_rubies = CLAIM_RUBIES * counted
    problems = []
    if sorted(delivered) != sorted(ids):
        problems.append(f"delivered {len(delivered)} transactions for {len(ids)} receipts")
    if len(set(delivered)) != len(delivered):
        problems.append("a transaction was delivered twice")
    if not set(ids) <= finished:
        problems.append("a receipt was left unfinished")
    if balances.get("Coins", 0) != expected_coins:
        problems.append(f"coins {balances.get('Coins', 0)}, expected {expected_coins}")
    if balances.get("Rubies", 0) != expected_rubies:
        problems.append(f"rubies {balances.get('Rubies', 0)}, expected {expected_rubies}")

    print(json.dumps({"kills": args.rounds, "purchase_rounds": kinds.count("purchase"),
                      "claim_rounds": kinds.count("claim"), "receipts": len(ids), "delivered": len(delivered),
                      "claims_counted": counted, "coins": balances.get("Coins", 0), "rubies": balances.get("Rubies", 0),
                      "problems": problems}))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

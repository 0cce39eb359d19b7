#!/usr/bin/env python3
"""Compares `lanerix-cli check` with an implementation of the standard check
digit algorithms written here from scratch, on thousands of random valid and
invalid numbers of every kind. Usage: check_crosscheck.py LANERIX_CLI [SEED]"""

import random
import re
import subprocess
import sys

DIGITS = re.compile(r"[0-9]+")

MSG = {
    "inn": "Не корректный номер ИНН",
    "snils_count": "Количество цифр в СНИЛС должно равняться 11!",
    "snils_zeros": "СНИЛС не может состоять из одних нулей!",
    "snils_digits": "СНИЛС  должен содержать только цифры!",
    "snils_bad": "Не коррекнтый СНИЛС",
    "ln_count": "Количество цифр в ЛН  должно равняться 12!",
    "ln_bad": "Не корректный номер ЛН!",
    "ogrn_count": "Количество цифр в ОГРН  должно равняться 13 или 15!",
    "ogrn_bad": "Не корректный номер ОГРН!",
}


def digits_only(s):
    return DIGITS.fullmatch(s) is not None


def weighted(s, weights):
    return sum(int(c) * w for c, w in zip(s, weights))


# --- the standard algorithms -------------------------------------------------

def inn_ok(s):
    if not digits_only(s):
        return False
    if len(s) == 10:
        return weighted(s, (2, 4, 10, 3, 5, 9, 4, 6, 8)) % 11 % 10 == int(s[9])
    if len(s) == 12:
        n11 = weighted(s, (7, 2, 4, 10, 3, 5, 9, 4, 6, 8)) % 11 % 10
        n12 = weighted(s, (3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8)) % 11 % 10
        return n11 == int(s[10]) and n12 == int(s[11])
    return False


def snils_control(body):
    total = weighted(body, range(9, 0, -1))
    if total < 100:
        return total
    if total in (100, 101):
        return 0
    total %= 101
    return 0 if total == 100 else total


def snils_expect(s):
    s = s.replace("-", "")
    if len(s) != 11:
        return MSG["snils_count"]
    if s == "0" * 11:
        return MSG["snils_zeros"]
    if not digits_only(s):
        return MSG["snils_digits"]
    return "" if snils_control(s[:9]) == int(s[9:]) else MSG["snils_bad"]


def ln_control(body):
    return weighted(body, range(11, 0, -1)) % 9


def ln_expect(s):
    if len(s) != 12:
        return MSG["ln_count"]
    if not digits_only(s):
        return MSG["ln_bad"]
    return "" if ln_control(s[:11]) == int(s[11]) else MSG["ln_bad"]


def ogrn_control(body):
    return int(body) % (11 if len(body) == 12 else 13) % 10


def ogrn_expect(s):
    if len(s) not in (13, 15):
        return MSG["ogrn_count"]
    if not digits_only(s):
        return MSG["ogrn_bad"]
    return "" if ogrn_control(s[:-1]) == int(s[-1]) else MSG["ogrn_bad"]


EXPECT = {
    "inn": lambda s: "" if inn_ok(s) else MSG["inn"],
    "snils": snils_expect,
    "ln": ln_expect,
    "ogrn": ogrn_expect,
}

# --- generators ---------------------------------------------------------------

STRANGERS = "OoIlЗДб -/+.#"


def rnd_digits(rng, n):
    return "".join(rng.choice("0123456789") for _ in range(n))


def spoil(rng, s):
    """A nearby value: one digit changed, one character foreign, one dropped
    or added, or two neighbours swapped."""
    kind = rng.randrange(5)
    if not s:
        return rnd_digits(rng, 3)
    i = rng.randrange(len(s))
    if kind == 0:
        return s[:i] + str((int(s[i]) + rng.randint(1, 9)) % 10 if s[i].isdigit() else 0) + s[i + 1:]
    if kind == 1:
        return s[:i] + rng.choice(STRANGERS) + s[i + 1:]
    if kind == 2:
        return s[:i] + s[i + 1:]
    if kind == 3:
        return s[:i] + rng.choice("0123456789") + s[i:]
    if len(s) > 1 and i + 1 < len(s):
        return s[:i] + s[i + 1] + s[i] + s[i + 2:]
    return s + "0"


def valid_inn(rng):
    if rng.random() < 0.5:
        body = rnd_digits(rng, 9)
        return body + str(weighted(body, (2, 4, 10, 3, 5, 9, 4, 6, 8)) % 11 % 10)
    body = rnd_digits(rng, 10)
    body += str(weighted(body, (7, 2, 4, 10, 3, 5, 9, 4, 6, 8)) % 11 % 10)
    return body + str(weighted(body, (3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8)) % 11 % 10)


def valid_snils(rng):
    body = rnd_digits(rng, 9)
    if body == "000000000":
        body = "000000001"
    s = body + "%02d" % snils_control(body)
    if rng.random() < 0.3:
        s = "%s-%s-%s-%s" % (s[:3], s[3:6], s[6:9], s[9:])
    return s


def valid_ln(rng):
    body = rnd_digits(rng, 11)
    return body + str(ln_control(body))


def valid_ogrn(rng):
    body = str(rng.randint(1, 9)) + rnd_digits(rng, 11 if rng.random() < 0.5 else 13)
    return body + str(ogrn_control(body))


VALID = {"inn": valid_inn, "snils": valid_snils, "ln": valid_ln, "ogrn": valid_ogrn}
LENGTHS = {"inn": range(8, 15), "snils": range(9, 14), "ln": range(10, 15), "ogrn": range(11, 18)}


def snils_body_with_sum(total):
    """Nine digits whose weighted sum is total (0 to 405), largest weights first."""
    digits = []
    for w in range(9, 0, -1):
        d = min(9, total // w)
        digits.append(str(d))
        total -= d * w
    assert total == 0
    return "".join(digits)


def edge_values(kind):
    """Values aimed at the boundaries of each algorithm."""
    out = []
    if kind == "snils":
        out += ["00000000000", "000-000-000-00", "000-000-000 00", "---"]
        # Bodies whose weighted sums are 99 to 103 and 200 to 203.
        for target in list(range(95, 104)) + list(range(198, 205)) + [303, 404, 405]:
            body = snils_body_with_sum(target)
            out += [body + "%02d" % tail for tail in range(0, 100, 7)]
            out.append(body + "%02d" % snils_control(body))
    if kind == "ln":
        for target in (0, 8, 9, 10, 17, 18, 19, 27):
            body = next(f"{n:011d}" for n in range(10**6) if ln_control(f"{n:011d}") == target % 9
                        and weighted(f"{n:011d}", range(11, 0, -1)) == target)
            out += [body + str(d) for d in range(10)]
    if kind == "ogrn":
        for n in (12, 14):
            m = 11 if n == 12 else 13
            for r in range(m):
                body = next(b for b in (str(10**(n - 1) + k) for k in range(1000)) if int(b) % m == r)
                out += [body + str(d) for d in range(10)]
    if kind == "inn":
        out += ["0000000000", "000000000000", "00000000000"]
    return out


def values_for(kind, rng, count):
    out = edge_values(kind)
    while len(out) < count:
        roll = rng.random()
        if roll < 0.4:
            out.append(VALID[kind](rng))
        elif roll < 0.75:
            out.append(spoil(rng, VALID[kind](rng)))
        else:
            out.append(rnd_digits(rng, rng.choice(LENGTHS[kind])))
    # Blank lines are skipped by the tool, and a tab would split the output.
    return [v for v in out if v.strip() and "\t" not in v]


def run(cli, kind, values, via_args):
    if via_args:
        proc = subprocess.run([cli, "check", kind] + values, capture_output=True)
    else:
        proc = subprocess.run([cli, "check", kind], input="\n".join(values).encode(),
                              capture_output=True)
    return proc.returncode, proc.stdout.decode("utf-8").split("\n")[:-1]


def main():
    cli = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 20240601
    rng = random.Random(seed)
    failures = 0
    for kind in ("inn", "snils", "ln", "ogrn"):
        values = values_for(kind, rng, 4000)
        expected = [v + "\t" + (EXPECT[kind](v) or "OK") for v in values]
        for via_args, batch in ((False, values), (True, values[:300])):
            code, lines = run(cli, kind, batch, via_args)
            want = expected[:len(batch)]
            if len(lines) != len(want):
                print(f"{kind}: {len(lines)} lines for {len(want)} values")
                failures += 1
                continue
            for got, exp in zip(lines, want):
                if got != exp:
                    failures += 1
                    if failures <= 20:
                        print(f"{kind}: got {got!r}, expected {exp!r}")
            want_code = 0 if all(e.endswith("\tOK") for e in want) else 1
            if code != want_code:
                print(f"{kind}: exit status {code}, expected {want_code}")
                failures += 1
        valid = [VALID[kind](rng) for _ in range(500)]
        code, lines = run(cli, kind, valid, False)
        if code != 0 or lines != [v + "\tOK" for v in valid]:
            print(f"{kind}: valid numbers were refused (exit status {code})")
            failures += 1
        ok = sum(1 for e in expected if e.endswith("\tOK"))
        print(f"{kind}: {len(values)} values, {ok} valid, {len(values) - ok} invalid")
    print("FAILED" if failures else "all values agree")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

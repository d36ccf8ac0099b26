"""Reference values for the maths core tests, computed with Python's math module.

Reads one case per line from the file named on the command line and prints one answer
per line:
  E <TAB> python-expression <TAB> name=value;name=value   ->  "ok <value>" or "err <exception>"
  G <TAB> x                                              ->  "<ln|Gamma(x)|> <sign of Gamma(x)>"
Values are written with repr(), which reads back exactly.
"""
import math
import sys
from fractions import Fraction

NAN = float("nan")


def pw(x, y):
    """Real power; a negative base needs an exponent that is a fraction with an odd
    denominator (at most 201)."""
    if x == 0 and y < 0:
        return NAN
    if x >= 0 or y == math.floor(y):
        return math.pow(x, y)
    f = Fraction(y).limit_denominator(201)
    if f.denominator % 2 == 1 and abs(float(f) - y) < 1e-15:
        magnitude = math.pow(-x, y)
        return -magnitude if f.numerator % 2 else magnitude
    return NAN


def fact(x):
    return math.gamma(x + 1)


def reciprocal(f):
    return lambda x: 1.0 / f(x)


NAMES = {
    "math": math,
    "pw": pw,
    "fact": fact,
    "acot": lambda x: math.pi / 2 - math.atan(x),
    "sec": reciprocal(math.cos),
    "csc": reciprocal(math.sin),
    "cot": reciprocal(math.tan),
    "sech": reciprocal(math.cosh),
    "csch": reciprocal(math.sinh),
    "coth": reciprocal(math.tanh),
    "acoth": lambda x: math.atanh(1.0 / x),
    "acsc": lambda x: math.asin(1.0 / x),
    "asec": lambda x: math.acos(1.0 / x),
    "asech": lambda x: math.acosh(1.0 / x),
    "acsch": lambda x: math.asinh(1.0 / x),
}


def gamma_sign(x):
    if x > 0:
        return 1
    try:
        g = math.gamma(x)
        if g != 0:
            return 1 if g > 0 else -1
    except (ValueError, OverflowError):
        pass
    # Between the poles -k-1 and -k the sign is (-1)^(k+1).
    return 1 if math.floor(x) % 2 == 0 else -1


def answer(line):
    parts = line.rstrip("\n").split("\t")
    if parts[0] == "G":
        x = float(parts[1])
        return "%r %d" % (math.lgamma(x), gamma_sign(x))
    expression = parts[1]
    names = dict(NAMES)
    if len(parts) > 2 and parts[2]:
        for item in parts[2].split(";"):
            name, value = item.split("=")
            names[name] = float(value)
    try:
        value = eval(compile(expression, "<case>", "eval"), {"__builtins__": {}}, names)
        return "ok %r" % float(value)
    except Exception as e:  # domain errors, overflow, division by zero
        return "err %s" % type(e).__name__


def main():
    with open(sys.argv[1]) as cases:
        for line in cases:
            print(answer(line))


main()

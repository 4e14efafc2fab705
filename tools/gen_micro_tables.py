#!/usr/bin/env python3
"""Writes encoder/micro_tables.cpp: the MicroPDF417 (ISO/IEC 24728) symbol variants, the row
address patterns (as modules and as bars) and the error-correction coefficients of every
variant's codeword count; and encoder/micro_ec_rows.cpp: the error correction's rows per data
position for every codeword count (encoder/ec_position_rows.h).

What is data and where it comes from:
- VARIANTS: columns, rows and error-correction codewords of the 34 variants, and the numbers of
  the left, centre and right row address patterns of each variant's top row (ISO/IEC 24728:2006
  tables 1 and 10 to 12, as Zint's backend/pdf417.h (zint 2.4) and the Sythos Barcode Suite's
  micropdf417/tables.js both give them; the two agree).
- SIDE_RAPS and CENTRE_RAPS: the 52 left/right and the 52 centre row address patterns as element
  widths, bar first (ISO/IEC 24728:2006 table 2, from the same two sources).
What is computed here:
- the error-correction coefficients, from the same GF(929) generator as PDF417
  (tools/gen_ec_coefficients.py), one set per codeword count in use;
- the bars of each row address pattern as the module numbers where they start and end;
- the rows per data position of each codeword count, one for every data codeword the largest
  variant with that count holds, so that every symbol is one block of the row method;
- the order of the variants by size, in which the smallest that holds the data comes first, and
  per data count the first position in that order that holds it;
- the cluster of each variant's top row, from its left row address pattern, held against the
  start clusters that the standard lists;
- the checks below, which fail the script when a table row breaks a rule of the symbology.
"""

from gen_ec_coefficients import WHOLE_MAX_CELLS, generator, position_rows
from table_output import arguments, write_table

# columns, rows, error-correction codewords, left RAP, centre RAP (0: none), right RAP, start cluster
VARIANTS = [
    (1, 11, 7, 1, 0, 9, 0),
    (1, 14, 7, 8, 0, 8, 3),
    (1, 17, 7, 36, 0, 36, 6),
    (1, 20, 8, 19, 0, 19, 0),
    (1, 24, 8, 9, 0, 17, 6),
    (1, 28, 8, 25, 0, 33, 0),
    (2, 8, 8, 1, 0, 1, 0),
    (2, 11, 9, 1, 0, 9, 0),
    (2, 14, 9, 8, 0, 8, 3),
    (2, 17, 10, 36, 0, 36, 6),
    (2, 20, 11, 19, 0, 19, 0),
    (2, 23, 13, 9, 0, 17, 6),
    (2, 26, 15, 27, 0, 35, 6),
    (3, 6, 12, 1, 1, 1, 0),
    (3, 8, 14, 7, 7, 7, 0),
    (3, 10, 16, 15, 15, 15, 6),
    (3, 12, 18, 25, 25, 25, 0),
    (3, 15, 21, 37, 37, 37, 0),
    (3, 20, 26, 1, 17, 33, 0),
    (3, 26, 32, 1, 9, 17, 0),
    (3, 32, 38, 21, 29, 37, 6),
    (3, 38, 44, 15, 31, 47, 6),
    (3, 44, 50, 1, 25, 49, 0),
    (4, 4, 8, 47, 19, 43, 3),
    (4, 6, 12, 1, 1, 1, 0),
    (4, 8, 14, 7, 7, 7, 0),
    (4, 10, 16, 15, 15, 15, 6),
    (4, 12, 18, 25, 25, 25, 0),
    (4, 15, 21, 37, 37, 37, 0),
    (4, 20, 26, 1, 17, 33, 0),
    (4, 26, 32, 1, 9, 17, 0),
    (4, 32, 38, 21, 29, 37, 6),
    (4, 38, 44, 15, 31, 47, 6),
    (4, 44, 50, 1, 25, 49, 0),
]

# Left and right row address patterns 1 to 52: bar, space, bar, space, bar, space widths.
SIDE_RAPS = """
221311 311311 312211 222211 213211 214111 223111 313111 322111 412111 421111 331111 241111
232111 231211 321211 411211 411121 411112 321112 312112 311212 311221 311131 311122 311113
221113 221122 221131 221221 222121 312121 321121 231121 231112 222112 213112 212212 212221
212131 212122 212113 211213 211123 211132 211141 211231 211222 211312 211321 211411 212311
""".split()

# Centre row address patterns 1 to 52, the same way.
CENTRE_RAPS = """
112231 121231 122131 131131 131221 132121 141121 141211 142111 133111 132211 131311 122311
123211 124111 115111 114211 114121 123121 123112 122212 122221 121321 121411 112411 113311
113221 113212 113122 122122 131122 131113 122113 113113 112213 112222 112312 112321 111421
111331 111322 111232 111223 111133 111124 111214 112114 121114 121123 121132 112132 112141
""".split()


def rap_bits(widths):
    """The 10 modules of a pattern, module 0 in bit 9, a set bit dark."""
    bits, dark = 0, True
    for w in widths:
        for _ in range(int(w)):
            bits = bits << 1 | dark
        dark = not dark
    return bits


def rap_modules(widths):
    """The three bars of a pattern as module numbers from its first module: the first module of
    bar i in byte i, the module after its last in byte 4 + i; bytes 3 and 7 are 0."""
    packed, m = 0, 0
    for i, w in enumerate(map(int, widths)):
        if i % 2 == 0:
            packed |= m << (8 * (i // 2)) | (m + int(w)) << (32 + 8 * (i // 2))
        m += int(w)
    return packed


def pdf417_level(k):
    """The PDF417 level whose rows (encoder/ec_position_rows.cpp) serve k codewords as they
    stand: the same generator, a row for every data position; None for any other k."""
    level = k.bit_length() - 2
    return level if k == 2 << level and k <= WHOLE_MAX_CELLS else None


def ec_rows(variants):
    """Per codeword count k that no PDF417 level serves: the rows of the row method, as many as
    the largest capacity among the variants with that count (rounded up to pairs), and the cells
    padded with zeros to a multiple of 8, the vector kernels' width. The padding cells are the
    highest: they come out as leading zeros, which the caller skips."""
    out = []
    for k in sorted({ec for _, _, ec, *_ in variants if pdf417_level(ec) is None}):
        capacity = max(c * r - ec for c, r, ec, *_ in variants if ec == k)
        block = capacity + capacity % 2
        cells = (k + 7) // 8 * 8
        rows = [row + [0] * (cells - k) for row in position_rows(generator(k), block)]
        values = []
        for pair in range(block // 2):
            for j in range(cells):
                values += [rows[2 * pair][j], rows[2 * pair + 1][j]]
        out.append((k, cells, block, values))
    return out


def ec_rows_table(variants):
    lines = ["// Generated by tools/gen_micro_tables.py. Do not edit.",
             "// Per MicroPDF417 error-correction codeword count k, the rows of the row method",
             "// (ec_position_rows.h): one per data position of the largest variant with that count, the",
             "// cells padded with zeros to a multiple of 8, rows 2p and 2p + 1 interleaved. The counts of",
             "// PDF417 levels take the level's rows, which hold every data position.",
             '#include "micro_tables.h"', "", "namespace orvane {", ""]
    entries = []
    for k, cells, block, values in ec_rows(variants):
        name = f"kMicroRows{k}"
        entries.append((k, cells, block, name))
        lines.append(f"static const uint16_t {name}[{len(values)}] = {{")
        for i in range(0, len(values), 16):
            lines.append("    " + ", ".join(str(v) for v in values[i:i + 16]) + ",")
        lines.append("};")
    lines += ["", "const PositionRows* MicroPositionRows(int count) {", "    switch (count) {"]
    for k in sorted({ec for _, _, ec, *_ in variants if pdf417_level(ec) is not None}):
        lines.append(f"        case {k}: return PositionRowsOfLevel({pdf417_level(k)});")
    for k, cells, block, name in entries:
        lines.append(f"        case {k}: {{")
        lines.append(f"            static const PositionRows rows{{{cells}, {block}, {name}}};")
        lines.append("            return &rows;")
        lines.append("        }")
    lines += ["        default: return nullptr;", "    }", "}", "", "}  // namespace orvane", ""]
    return lines


def byte_array(name, values, per_line):
    """A committed std::array<uint8_t, N> of `values`."""
    lines = [f"const std::array<uint8_t, {len(values)}> {name} = {{{{"]
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    return lines + ["}};", ""]


def check():
    assert len(VARIANTS) == 34 and len(set((c, r) for c, r, *_ in VARIANTS)) == 34
    for raps in (SIDE_RAPS, CENTRE_RAPS):
        assert len(raps) == 52 and len(set(raps)) == 52
        for i, widths in enumerate(raps):
            assert len(widths) == 6 and sum(map(int, widths)) == 10, widths
            # Neighbouring patterns differ by one module moved across one edge.
            following = raps[(i + 1) % 52]
            assert sum(abs(int(a) - int(b)) for a, b in zip(widths, following)) == 2, (widths, following)
    for columns, rows, ec, left, centre, right, cluster in VARIANTS:
        assert 1 <= columns <= 4 and 4 <= rows <= 44 and columns * rows > ec
        assert (centre != 0) == (columns >= 3)
        # The left pattern of every row names its cluster, and it never wraps past 52 inside a
        # symbol, so the clusters keep their 0, 3, 6 order from row to row.
        assert ((left - 1) % 3) * 3 == cluster, (columns, rows)
        assert left + rows - 1 <= 52
        # Every pattern of every row lies within the doubled tables of bars.
        assert max(left, centre, right) + rows - 1 <= 104
        # Centre and right patterns lie the same step of the 52 further on.
        if centre:
            assert (centre - left) % 52 == (right - centre) % 52
    # A spot check against the coefficients printed in ISO/IEC 24728 Annex F for k = 7.
    assert generator(7) == [76, 925, 537, 597, 784, 691, 437]


def main():
    args = arguments(__doc__)
    check()
    counts = sorted({ec for _, _, ec, *_ in VARIANTS})
    out = ["// Generated by tools/gen_micro_tables.py. Do not edit.",
           "// MicroPDF417 (ISO/IEC 24728) variants, row address patterns and error-correction",
           "// coefficients; see the script for where each table comes from.",
           '#include "micro_tables.h"', "", "namespace orvane {", ""]
    out.append("// columns, rows, error-correction codewords, left, centre (0: none) and right row address")
    out.append("// pattern of the top row; smallest capacity first within each column count.")
    out.append(f"const std::array<TMicroVariant, {len(VARIANTS)}> kMicroVariants = {{{{")
    for columns, rows, ec, left, centre, right, _ in VARIANTS:
        out.append(f"    {{{columns}, {rows}, {ec}, {left}, {centre}, {right}}},")
    out.append("}};")
    out.append("")
    by_size = sorted(range(len(VARIANTS)), key=lambda i: (VARIANTS[i][0] * VARIANTS[i][1], VARIANTS[i][0]))
    out.append("// Indices into kMicroVariants, fewest codewords first, then fewest columns.")
    out += byte_array("kMicroVariantsBySize", by_size, 17)
    capacities = [c * r - ec for c, r, ec, *_ in VARIANTS]
    largest = max(capacities)
    first_holding = [next(p for p, i in enumerate(by_size) if capacities[i] >= n) for n in range(largest + 1)]
    out.append("// Per data codeword count, the first position in kMicroVariantsBySize whose variant holds it.")
    out += byte_array("kMicroFirstHolding", first_holding, 16)
    for name, raps, what in (("kSideRaps", SIDE_RAPS, "left and right"), ("kCentreRaps", CENTRE_RAPS, "centre")):
        out.append(f"// The 52 {what} row address patterns, number n at index n - 1: 10 modules, module 0 in")
        out.append("// bit 9, a set bit dark.")
        out.append(f"const std::array<uint16_t, 52> {name} = {{{{")
        for i in range(0, 52, 8):
            out.append("    " + ", ".join(f"0x{rap_bits(w):03X}" for w in raps[i:i + 8]) + ",")
        out.append("}};")
        out.append("")
    for name, raps, what in (("kSideRapBars", SIDE_RAPS, "left and right"), ("kCentreRapBars", CENTRE_RAPS, "centre")):
        out.append(f"// The bars of the {what} row address patterns, number n at index n - 1 and again at")
        out.append("// n + 51, so that the rows of a symbol read on past 52 without wrapping: the first module of")
        out.append("// bar i in byte i, the module after its last in byte 4 + i.")
        out.append(f"const std::array<uint64_t, 104> {name} = {{{{")
        for i in range(0, 104, 4):
            out.append("    " + ", ".join(f"0x{rap_modules(raps[j % 52]):014X}" for j in range(i, i + 4)) + ",")
        out.append("}};")
        out.append("")
    for k in counts:
        out.append(f"static const uint16_t kMicroEc{k}[{k}] = {{")
        coeffs = generator(k)
        for i in range(0, k, 16):
            out.append("    " + ", ".join(str(c) for c in coeffs[i:i + 16]) + ",")
        out.append("};")
    out += ["", "std::span<const uint16_t> MicroCoefficients(int count) {", "    switch (count) {"]
    for k in counts:
        out.append(f"        case {k}: return kMicroEc{k};")
    out += ["        default: return {};", "    }", "}", "", "}  // namespace orvane", ""]
    write_table(args.out, "encoder/micro_tables.cpp", out)
    write_table(args.out, "encoder/micro_ec_rows.cpp", ec_rows_table(VARIANTS))


if __name__ == "__main__":
    main()

"""Workbooks that hold one kind of thing many times, to show that none of them costs quadratic time."""
import itertools
import os
import posixpath
import struct
import zlib
from collections import defaultdict
from enum import IntEnum

OFFICE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PACKAGE = "http://schemas.openxmlformats.org/package/2006"
DRAWING = "http://schemas.openxmlformats.org/drawingml/2006"
EXCEL_TYPE = "application/vnd.ms-excel."
OFFICE_TYPE = "application/vnd.openxmlformats-officedocument."
WORKBOOK = "xl/workbook.bin"
SHEET = "xl/worksheets/sheet1.bin"
PTG_NAME, PTG_REF_3D = 0x43, 0x5A
PTG_MUL, PTG_FUNC_VAR, PTG_REF, PTG_AREA, PTG_AREA_3D = 0x05, 0x42, 0x44, 0x25, 0x3B
SUM, AVERAGE, MAX, SUMIF = 4, 5, 7, 345
RELATIVE = 0xC000  # of a column: the row and the column are relative

Brt = IntEnum("Brt", dict(
    RowHdr=0, CellBlank=1, CellRk=2, CellReal=5, CellIsst=7, FmlaNum=9, SSTItem=19, Name=39, Style=48, ColInfo=60,
    WsDim=148, BeginSst=159, EndSst=160, BeginMergeCells=177, MergeCell=176, EndMergeCells=178,
    BeginColInfos=390, EndColInfos=391, BeginStyles=619, EndStyles=620, BeginDXFs=505, EndDXFs=506, Font=43, Fmt=44, Fill=45, Border=46, XF=47, BeginSheet=129, EndSheet=130,
    BeginBook=131, EndBook=132, BeginBundleShs=143, EndBundleShs=144, BeginSheetData=145,
    EndSheetData=146, BundleSh=156, BeginStyleSheet=278, EndStyleSheet=279, BeginExternals=353,
    EndExternals=354, SupSelf=357, ExternSheet=362, HLink=494, Drawing=550, LegacyDrawing=551,
    BeginFills=603, EndFills=604, BeginBorders=613, EndBorders=614,
    BeginFonts=611, EndFonts=612, BeginFmts=615, EndFmts=616, BeginCellXFs=617, EndCellXFs=618,
    BeginCellStyleXFs=626, EndCellStyleXFs=627, BeginComments=628, EndComments=629,
    BeginCommentAuthors=630, EndCommentAuthors=631, CommentAuthor=632, BeginCommentList=633,
    EndCommentList=634, BeginComment=635, EndComment=636, CommentText=637))


def pack(layout, *values):
    return struct.pack("<" + layout, *values)


def text(value):
    return pack("I", len(value)) + value.encode("utf-16-le")


def groups(number):
    return bytes([number]) if number < 128 else bytes([number % 128 + 128]) + groups(number // 128)


def record(kind, *fields):
    body = b"".join(fields)
    return groups(kind) + groups(len(body)) + body


def block(name, records, *begin_fields):
    return record(Brt["Begin" + name], *begin_fields) + b"".join(records) + record(Brt["End" + name])


def counted(name, records):
    return block(name, records, pack("I", len(records)))


def formula(tokens):
    return pack("I", len(tokens)) + tokens + pack("I", 0)


def row(number, cell):
    return record(Brt.RowHdr, pack("2IH3xI", number, 0, 300, 0)) + cell


def formula_cell(column, style, value, tokens):
    return record(Brt.FmlaNum, pack("2IdH", column, style, value, 0), formula(tokens))


def formula_row(number, tokens):
    return row(number, formula_cell(0, 0, 0, tokens))


class Workbook:
    """What is set here goes into the first sheet, or into the workbook part."""

    def __init__(self, sheet_count=1):
        self.sheet_count = sheet_count
        self.before_rows, self.rows, self.after_rows, self.after_sheets = [], [], [], []
        self.parts, self.relationships = {}, defaultdict(list)
        self.packed = {}  # by part name: its checksum, its size and its deflated content
        self.sheet_names = {}  # by sheet number, where not "SheetN"
        self.later_sheets = {}  # by sheet number from 2: the records before the rows, the rows, those after

    def relate(self, source, kind, target, mode="Internal"):
        identifier = f"rId{len(self.relationships[source]) + 1}"
        self.relationships[source].append(
            f'<Relationship Id="{identifier}" Type="{OFFICE}/{kind}" Target="{target}" TargetMode="{mode}"/>')
        return identifier

    def add(self, source, kind, name, content_type, content):
        self.parts[name] = content_type, content
        return self.relate(source, kind, "/" + name)

    def add_sheet(self, number):
        first = self.before_rows, self.rows, self.after_rows
        before, rows, after = first if number == 1 else self.later_sheets.get(number, ([], [], []))
        identifier = self.add(WORKBOOK, "worksheet", f"xl/worksheets/sheet{number}.bin", EXCEL_TYPE + "worksheet",
                              block("Sheet", [*before, block("SheetData", rows), *after]))
        name = self.sheet_names.get(number, f"Sheet{number}")
        return record(Brt.BundleSh, pack("2I", 0, number), text(identifier), text(name))

    def save(self, path):
        sheets = [self.add_sheet(number + 1) for number in range(self.sheet_count)]
        self.add("", "officeDocument", WORKBOOK, EXCEL_TYPE + "sheet.binary.macroEnabled.main",
                 block("Book", [block("BundleShs", sheets), *self.after_sheets]))
        types = "".join(f'<Override PartName="/{name}" ContentType="{part[0]}"/>' for name, part in self.parts.items())
        entries = {"[Content_Types].xml": f'<Types xmlns="{PACKAGE}/content-types">{types}</Types>'}
        for source, links in self.relationships.items():
            folder, file = posixpath.split(source)
            entries[posixpath.join(folder, "_rels", file + ".rels")] = \
                f'<Relationships xmlns="{PACKAGE}/relationships">{"".join(links)}</Relationships>'
        entries.update((name, content) for name, (_, content) in self.parts.items() if name not in self.packed)
        with open(path, "wb") as package:
            write_zip(package, [*map(deflated, entries.items()), *((name, *entry) for name, entry in self.packed.items())])


def deflated(entry):
    name, content = entry
    content = content.encode() if isinstance(content, str) else content
    packer = zlib.compressobj(6, zlib.DEFLATED, -15)
    return name, zlib.crc32(content), len(content), packer.compress(content) + packer.flush()


def write_zip(file, entries):
    """Each entry is its name, checksum, size and deflated content, which are written as they are."""
    directory = []
    for name, checksum, size, content in entries:
        encoded, offset = name.encode(), file.tell()
        utf8, deflate, time, date = 0x800, 8, 0, 0x21
        fields = pack("4H3I2H", utf8, deflate, time, date, checksum, len(content), size, len(encoded), 0)
        file.write(b"PK\3\4" + pack("H", 20) + fields + encoded + content)
        directory.append(b"PK\1\2" + pack("2H", 20, 20) + fields + pack("3HII", 0, 0, 0, 0, offset) + encoded)
    start = file.tell()
    file.write(b"".join(directory))
    file.write(b"PK\5\6" + pack("4H2IH", 0, 0, len(entries), len(entries), file.tell() - start, start, 0))


def names(count):
    book = Workbook()
    for n in range(count):
        previous = pack("BI", PTG_NAME, max(n, 1))
        book.after_sheets.append(
            record(Brt.Name, pack("IBi", 0, 0, -1), text(f"Name_{n}"), formula(previous), pack("i", -1)))
        book.rows.append(formula_row(n, pack("BI", PTG_NAME, n + 1)))
    return book


def xf(parent, number_format, font, fill=0, border=0):
    return record(Brt.XF, pack("5H2x2H", parent, number_format, font, fill, border, 0x1010, 0))


def font(name, bold=False, size=11):
    return record(Brt.Font, pack("3H15x", size * 20, 0, 700 if bold else 400), text(name))


def formats(count):
    book = Workbook()
    first_custom = 164
    fonts = [font(f"Font {n}") for n in range(count)]
    codes = [record(Brt.Fmt, pack("H", first_custom + n), text(f'0" unit {n}"')) for n in range(count)]
    book.add(WORKBOOK, "styles", "xl/styles.bin", EXCEL_TYPE + "styles", block("StyleSheet", [
        counted("Fmts", codes), counted("Fonts", fonts), counted("Fills", [record(Brt.Fill, bytes(68))]),
        counted("Borders", [record(Brt.Border, bytes(51))]), counted("CellStyleXFs", [xf(0xFFFF, 0, 0)]),
        counted("CellXFs", [xf(0, first_custom + n, n) for n in range(count)])]))
    book.rows = [row(n, record(Brt.CellBlank, pack("2I", 0, n))) for n in range(count)]
    return book


def sheet_ranges(count):
    book = Workbook(sheet_count=201)
    pairs = itertools.islice(itertools.combinations(range(book.sheet_count), 2), count)
    table = record(Brt.ExternSheet, pack("I", count), *(pack("3I", 0, *pair) for pair in pairs))
    book.after_sheets.append(block("Externals", [record(Brt.SupSelf), table]))
    book.rows = [formula_row(n, pack("BHIH", PTG_REF_3D, n, 0, 1)) for n in range(count)]
    return book


def hyperlinks(count):
    book = Workbook()
    for n in range(count):
        identifier = book.relate(SHEET, "hyperlink", f"https://example.com/{n}", "External")
        book.after_rows.append(record(Brt.HLink, pack("4I", n, n, 0, 0), text(identifier), 3 * text("")))
    return book


def shapes(count):
    def corner(tag, column, line):
        return f"<{tag}><col>{column}</col><colOff>0</colOff><row>{line}</row><rowOff>0</rowOff></{tag}>"

    book = Workbook()
    anchors = "".join(
        f'<twoCellAnchor>{corner("from", 0, n)}{corner("to", 1, n + 1)}<sp><nvSpPr><cNvPr id="{n + 2}" name="Box {n}"/>'
        '<cNvSpPr/></nvSpPr><spPr><a:prstGeom prst="rect"/></spPr></sp><clientData/></twoCellAnchor>' for n in range(count))
    identifier = book.add(SHEET, "drawing", "xl/drawings/drawing1.xml", OFFICE_TYPE + "drawing+xml",
                          f'<wsDr xmlns="{DRAWING}/spreadsheetDrawing" xmlns:a="{DRAWING}/main">{anchors}</wsDr>')
    book.after_rows.append(record(Brt.Drawing, text(identifier)))
    return book


def comments(count):
    book = Workbook()
    notes = [block("Comment", [record(Brt.CommentText, pack("B", 0), text(f"Note {n}"))], pack("5I16x", 0, n, n, 0, 0))
             for n in range(count)]
    book.add(SHEET, "comments", "xl/comments1.bin", EXCEL_TYPE + "comments", block("Comments", [
        block("CommentAuthors", [record(Brt.CommentAuthor, text("Author"))]), block("CommentList", notes)]))
    boxes = "".join(
        f'<v:shape id="_x0000_s{1025 + n}" type="#_x0000_t202"><x:ClientData ObjectType="Note">'
        f"<x:Anchor>1, 15, {n}, 2, 3, 15, {n + 4}, 2</x:Anchor><x:Row>{n}</x:Row><x:Column>0</x:Column>"
        "</x:ClientData></v:shape>" for n in range(count))
    identifier = book.add(
        SHEET, "vmlDrawing", "xl/drawings/vmlDrawing1.vml", OFFICE_TYPE + "vmlDrawing",
        f'<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:x="urn:schemas-microsoft-com:office:excel">{boxes}</xml>')
    book.after_rows.append(record(Brt.LegacyDrawing, text(identifier)))
    return book


def colour(red, green, blue):
    valid, rgb_kind, no_index, opaque = 0x01, 0x02 << 1, 0xFF, 0xFF
    return pack("2BH4B", valid | rgb_kind, no_index, 0, red, green, blue, opaque)


def columns(*widths):
    set_by_user = 0x02
    return block("ColInfos", [record(Brt.ColInfo, pack("4IH", n, n, 256 * width, 0, set_by_user))
                              for n, width in enumerate(widths)])


def used_range(rows, columns):
    return record(Brt.WsDim, pack("4I", 0, rows - 1, 0, columns - 1))


class Strings:
    def __init__(self):
        self.indexes = {}
        self.uses = 0

    def cell(self, column, value, style=0):
        self.uses += 1
        index = self.indexes.setdefault(value, len(self.indexes))
        return record(Brt.CellIsst, pack("3I", column, style, index))

    def part(self):
        items = [record(Brt.SSTItem, pack("B", 0), text(value)) for value in self.indexes]
        return block("Sst", items, pack("2I", self.uses, len(items)))


def number(column, value, style=0):
    if value == int(value) and abs(value) < 1 << 29:
        integer = 0x02
        return record(Brt.CellRk, pack("2Ii", column, style, int(value) << 2 | integer))
    return record(Brt.CellReal, pack("2Id", column, style, value))


def cell_ref(line, column):
    return pack("BIH", PTG_REF, line, column | RELATIVE)


def area(first, last, column, sheet=None):
    if sheet is None:
        return pack("B2I2H", PTG_AREA, first, last, column | RELATIVE, column | RELATIVE)
    return pack("BH2I2H", PTG_AREA_3D, sheet, first, last, column, column)


def call(function, *arguments):
    return b"".join(arguments) + pack("BBH", PTG_FUNC_VAR, len(arguments), function)


def orders(count):
    """A small workbook as people keep one: orders, a price list and a summary, with styles and formulas."""
    book = Workbook(sheet_count=3)
    book.sheet_names = {1: "Orders", 2: "Prices", 3: "Summary"}
    strings = Strings()
    _, heading, date, money, total, title = range(6)
    first_custom = 164
    codes = [record(Brt.Fmt, pack("H", first_custom), text('#,##0.00 "EUR"'))]
    fonts = [font("Calibri"), font("Calibri", bold=True), font("Calibri", bold=True, size=14)]
    fills = [record(Brt.Fill, bytes(68)), record(Brt.Fill, bytes(68)),
             record(Brt.Fill, pack("I", 1), colour(0xDD, 0xEB, 0xF7), colour(0, 0, 0), bytes(52))]
    thin = 1
    borders = [record(Brt.Border, bytes(51)),
               record(Brt.Border, bytes(11), pack("2B", thin, 0), colour(0, 0, 0), bytes(30))]
    book.add(WORKBOOK, "styles", "xl/styles.bin", EXCEL_TYPE + "styles", block("StyleSheet", [
        counted("Fmts", codes), counted("Fonts", fonts), counted("Fills", fills), counted("Borders", borders),
        counted("CellStyleXFs", [xf(0xFFFF, 0, 0)]),
        counted("CellXFs", [xf(0, 0, 0), xf(0, 0, 1, fill=2, border=1), xf(0, 14, 0), xf(0, first_custom, 0),
                            xf(0, first_custom, 1, border=1), xf(0, 0, 2)]),
        counted("Styles", [record(Brt.Style, pack("IHBB", 0, 1, 0, 0xFF), text("Normal"))]), counted("DXFs", [])]))

    items = [("Coffee beans", "Food", 14.5), ("Green tea", "Food", 6.25), ("Paper cups", "Supplies", 3.1),
             ("Napkins", "Supplies", 1.85), ("Espresso machine", "Equipment", 389.0), ("Milk jug", "Equipment", 12.4),
             ("Sugar sticks", "Food", 2.2), ("Oat milk", "Food", 2.95), ("Grinder", "Equipment", 145.0),
             ("Lids", "Supplies", 1.4), ("Cocoa", "Food", 7.8), ("Tampers", "Equipment", 24.99)]
    regions = ["North", "South", "East", "West"]
    first_day = 46023  # the first of January 2026
    lines, amounts, by_region = [], [], defaultdict(float)
    headings = ["Date", "Item", "Region", "Quantity", "Price", "Amount"]
    lines.append(row(0, b"".join(strings.cell(n, value, heading) for n, value in enumerate(headings))))
    for n in range(1, count + 1):
        item, _, price = items[n * 7 % len(items)]
        region, quantity = regions[n * 5 // 3 % len(regions)], 1 + n * 5 % 23
        amounts.append(quantity * price)
        by_region[region] += quantity * price
        lines.append(row(n, number(0, first_day + n // 3, date) + strings.cell(1, item) + strings.cell(2, region) +
                         number(3, quantity) + number(4, price, money) +
                         formula_cell(5, money, quantity * price, cell_ref(n, 3) + cell_ref(n, 4) + pack("B", PTG_MUL))))
    lines.append(row(count + 1, strings.cell(0, "Total", heading) +
                     formula_cell(5, total, sum(amounts), call(SUM, area(1, count, 5)))))
    book.before_rows = [used_range(count + 2, 6), columns(11, 18, 9, 9, 11, 12)]
    book.rows = lines

    prices = [row(0, b"".join(strings.cell(n, value, heading) for n, value in enumerate(["Item", "Category", "Price"])))]
    prices += [row(n + 1, strings.cell(0, item) + strings.cell(1, kind) + number(2, price, money))
               for n, (item, kind, price) in enumerate(items)]
    book.later_sheets[2] = [used_range(len(prices), 3), columns(18, 12, 11)], prices, []

    orders_sheet = 0
    summary = [row(0, strings.cell(0, "Sales by region", title)),
               row(1, strings.cell(0, "Region", heading) + strings.cell(1, "Amount", heading))]
    for n, region in enumerate(regions, start=2):
        matching = call(SUMIF, area(1, count, 2, orders_sheet), cell_ref(n, 0), area(1, count, 5, orders_sheet))
        summary.append(row(n, strings.cell(0, region) + formula_cell(1, money, by_region[region], matching)))
    figures = [("Average order", AVERAGE, sum(amounts) / count), ("Largest order", MAX, max(amounts))]
    after_gap = len(summary) + 1
    for n, (label, function, value) in enumerate(figures, start=after_gap):
        summary.append(row(n, strings.cell(0, label, heading) +
                           formula_cell(1, total, value, call(function, area(1, count, 5, orders_sheet)))))
    merged = block("MergeCells", [record(Brt.MergeCell, pack("4I", 0, 0, 0, 1))], pack("I", 1))
    book.later_sheets[3] = [used_range(after_gap + len(figures), 2), columns(16, 14)], summary, [merged]

    book.after_sheets.append(block("Externals", [record(Brt.SupSelf),
                                                 record(Brt.ExternSheet, pack("4I", 1, 0, orders_sheet, orders_sheet))]))
    book.add(WORKBOOK, "sharedStrings", "xl/sharedStrings.bin", EXCEL_TYPE + "sharedStrings", strings.part())
    return book


def picture(inflated, padding):
    """A sheet that shows one picture, a PNG of `inflated` bytes, nearly all zeros, which deflate to a thousandth.
    Its last `padding` random bytes do not deflate, which keeps the whole file under the ratio that an open refuses."""
    book = shapes(0)
    anchor = ('<twoCellAnchor><from><col>0</col><colOff>0</colOff><row>0</row><rowOff>0</rowOff></from>'
              '<to><col>4</col><colOff>0</colOff><row>9</row><rowOff>0</rowOff></to><pic><nvPicPr>'
              '<cNvPr id="2" name="Picture 1"/><cNvPicPr/></nvPicPr><blipFill><a:blip r:embed="rId1"/></blipFill>'
              '<spPr><a:prstGeom prst="rect"/></spPr></pic><clientData/></twoCellAnchor>')
    drawing = "xl/drawings/drawing1.xml"
    _, markup = book.parts[drawing]
    book.parts[drawing] = _, markup.replace("<wsDr ", f'<wsDr xmlns:r="{OFFICE}" ').replace("</wsDr>", anchor + "</wsDr>")
    name = "xl/media/image1.png"
    book.add(drawing, "image", name, "image/png", b"")

    megabyte = 1 << 20
    head = b"\x89PNG\r\n\x1a\n" + bytes(megabyte - 8)
    first = zlib.compressobj(9, zlib.DEFLATED, -15)
    chunks = [first.compress(head) + first.flush(zlib.Z_SYNC_FLUSH)]
    # After the first megabyte, each one of zeros deflates to the same bytes.
    zeros = bytes(megabyte)
    repeated = zlib.compressobj(9, zlib.DEFLATED, -15, zdict=zeros[:32768])
    chunk = repeated.compress(zeros) + repeated.flush(zlib.Z_SYNC_FLUSH)
    count = (inflated - padding) // megabyte - 1
    checksum = zlib.crc32(head)
    for _ in range(count):
        checksum = zlib.crc32(zeros, checksum)
    random = os.urandom(padding)
    checksum = zlib.crc32(random, checksum)
    stored = b"".join(pack("B2H", 0, len(piece), 0xFFFF - len(piece)) + piece
                      for piece in (random[n:n + 0xFFFF] for n in range(0, padding, 0xFFFF)))
    last_empty_block = pack("B2H", 1, 0, 0xFFFF)
    size = len(head) + count * megabyte + padding
    book.packed[name] = checksum, size, b"".join([chunks[0], chunk * count, stored, last_empty_block])
    return book


# What is counted, how many, and the workbook for a count.
CROWDED = [
    ("names", 20_000, names),
    ("formats", 20_000, formats),
    ("XTIs", 20_000, sheet_ranges),
    ("relationships", 20_000, hyperlinks),
    ("shapes", 20_000, shapes),
    ("comments", 20_000, comments),
    ("sheets", 2_000, Workbook),
]

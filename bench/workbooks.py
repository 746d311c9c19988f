"""Workbooks that hold one kind of thing many times, to show that none of them costs quadratic time."""
import itertools
import posixpath
import struct
import zipfile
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

Brt = IntEnum("Brt", dict(
    RowHdr=0, CellBlank=1, FmlaNum=9, Name=39, Font=43, Fmt=44, Fill=45, Border=46, XF=47, BeginSheet=129, EndSheet=130,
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


def formula_row(number, tokens):
    return row(number, record(Brt.FmlaNum, pack("2IdH", 0, 0, 0, 0), formula(tokens)))


class Workbook:
    """What is set here goes into the first sheet, or into the workbook part."""

    def __init__(self, sheet_count=1):
        self.sheet_count = sheet_count
        self.rows, self.after_rows, self.after_sheets = [], [], []
        self.parts, self.relationships = {}, defaultdict(list)

    def relate(self, source, kind, target, mode="Internal"):
        identifier = f"rId{len(self.relationships[source]) + 1}"
        self.relationships[source].append(
            f'<Relationship Id="{identifier}" Type="{OFFICE}/{kind}" Target="{target}" TargetMode="{mode}"/>')
        return identifier

    def add(self, source, kind, name, content_type, content):
        self.parts[name] = content_type, content
        return self.relate(source, kind, "/" + name)

    def add_sheet(self, number):
        rows, after = (self.rows, self.after_rows) if number == 1 else ([], [])
        identifier = self.add(WORKBOOK, "worksheet", f"xl/worksheets/sheet{number}.bin", EXCEL_TYPE + "worksheet",
                              block("Sheet", [block("SheetData", rows), *after]))
        return record(Brt.BundleSh, pack("2I", 0, number), text(identifier), text(f"Sheet{number}"))

    def save(self, path):
        sheets = [self.add_sheet(number + 1) for number in range(self.sheet_count)]
        self.add("", "officeDocument", WORKBOOK, EXCEL_TYPE + "sheet.binary.macroEnabled.main",
                 block("Book", [block("BundleShs", sheets), *self.after_sheets]))
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
            types = "".join(f'<Override PartName="/{name}" ContentType="{part[0]}"/>' for name, part in self.parts.items())
            package.writestr("[Content_Types].xml", f'<Types xmlns="{PACKAGE}/content-types">{types}</Types>')
            for source, entries in self.relationships.items():
                folder, file = posixpath.split(source)
                package.writestr(posixpath.join(folder, "_rels", file + ".rels"),
                                 f'<Relationships xmlns="{PACKAGE}/relationships">{"".join(entries)}</Relationships>')
            for name, (_, content) in self.parts.items():
                package.writestr(name, content)


def names(count):
    book = Workbook()
    for n in range(count):
        previous = pack("BI", PTG_NAME, max(n, 1))
        book.after_sheets.append(
            record(Brt.Name, pack("IBi", 0, 0, -1), text(f"Name_{n}"), formula(previous), pack("i", -1)))
        book.rows.append(formula_row(n, pack("BI", PTG_NAME, n + 1)))
    return book


def formats(count):
    def xf(parent, number_format, font):
        return record(Brt.XF, pack("3H6x2H", parent, number_format, font, 0x1010, 0))

    book = Workbook()
    first_custom = 164
    fonts = [record(Brt.Font, pack("3H15x", 220, 0, 400), text(f"Font {n}")) for n in range(count)]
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

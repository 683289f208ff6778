#!/usr/bin/env python3
"""Works a running LibreOffice Calc by hand, as a user would, for the import
tests: makes the fixture workbook, opens it, selects a block, closes it.

Usage: calc_office.py PIPE COMMAND ARGS...
  make PATH ROWS          a workbook with a sheet "Stock": a heading row, then
                          ROWS rows of sheets in B:E and of parts in H:K
  open PATH               opens the workbook in a window of its own
  select PATH SHEET RANGE makes the sheet active and selects the range (or
                          the blocks of a list "B2:B3,D2:D3")
  put PATH SHEET RANGE V...  writes the values into the range, row by row:
                          numbers as number cells, the rest as text
  close PATH              closes the workbook without saving
  quit                    ends the office
"""
import sys
import time

import uno
from com.sun.star.beans import PropertyValue


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.time() + 60
    while True:
        try:
            ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            return ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        except Exception:
            if time.time() > deadline:
                raise
            time.sleep(0.1)


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def opened_from(desktop, path):
    """The documents open from the path."""
    url = uno.systemPathToFileUrl(path)
    components = desktop.Components.createEnumeration()
    while components.hasMoreElements():
        doc = components.nextElement()
        if hasattr(doc, "getURL") and doc.getURL() == url:
            yield doc


def find(desktop, path):
    doc = next(opened_from(desktop, path), None)
    if doc is None:
        raise RuntimeError("not open: " + path)
    return doc


def make(desktop, path, rows):
    # A workbook of an earlier step can still be open from this path, for
    # instance one the program opened and released just before; the office
    # stores nothing over a file one of its documents has open.
    for doc in list(opened_from(desktop, path)):
        doc.close(True)
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    try:
        fill_and_store(doc, path, rows)
    finally:
        doc.close(True)


def fill_and_store(doc, path, rows):
    sheet = doc.Sheets.getByIndex(0)
    sheet.Name = "Stock"
    doc.Sheets.insertNewByName("Other", 1)
    data = [("Length", "Width", "Qty", "Description", "", "", "Length", "Width", "Qty", "Initials")]
    fixed = [
        (2800, 2070, 3, "Eiche hell, Ø 18", "", "", 720, 396.5, 2, "Tür"),
        ("560,5", 1250, 1, "Buche", "", "", "560,5", 300, 4, "BODEN"),
    ]
    for r in range(rows):
        data.append(fixed[r] if r < len(fixed) else (1000 + r, 500, 1 + r % 5, "Platte %d" % r, "", "", 100 + r, 50, 2, "P%d" % r))
    # Text cells stay text: "560,5" is a text cell in an English office.
    block = sheet.getCellRangeByPosition(1, 0, 10, len(data) - 1)
    block.setDataArray(tuple(tuple(v for v in row) for row in data))
    # A second try after one that lost its connection finds the file there.
    doc.storeToURL(uno.systemPathToFileUrl(path), (prop("FilterName", "calc8"), prop("Overwrite", True)))


def main():
    pipe, command, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    desktop = connect(pipe)
    if command == "make":
        make(desktop, args[0], int(args[1]))
    elif command == "open":
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(args[0]), "_blank", 0, ())
        # Without a window manager nothing takes the focus by itself.
        doc.CurrentController.Frame.activate()
    elif command == "select":
        doc = find(desktop, args[0])
        controller = doc.CurrentController
        controller.Frame.activate()
        sheet = doc.Sheets.getByName(args[1])
        controller.setActiveSheet(sheet)
        if "," in args[2]:
            # Several blocks, as with Ctrl held down.
            blocks = doc.createInstance("com.sun.star.sheet.SheetCellRanges")
            for name in args[2].split(","):
                blocks.addRangeAddress(sheet.getCellRangeByName(name).RangeAddress, False)
            controller.select(blocks)
        else:
            controller.select(sheet.getCellRangeByName(args[2]))
    elif command == "put":
        sheet = find(desktop, args[0]).Sheets.getByName(args[1])
        block = sheet.getCellRangeByName(args[2])
        columns = block.Columns.Count
        for i, value in enumerate(args[3:]):
            cell = block.getCellByPosition(i % columns, i // columns)
            try:
                cell.setValue(float(value))
            except ValueError:
                cell.setString(value)
    elif command == "close":
        find(desktop, args[0]).close(True)
    elif command == "quit":
        try:
            desktop.terminate()
        except Exception:
            pass  # the bridge goes with the office
    else:
        raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Writes site-plan.dxf, the bundled example drawing: a small residential
lot in decimal feet with surveyor's bearings, made with Debian's
python3-ezdxf. Run it again after changing it; the DXF is kept in the
repository so that nothing needs Python at build time."""
import ezdxf

doc = ezdxf.new("R2000", setup=True)
doc.header["$LUNITS"] = 2     # decimal
doc.header["$LUPREC"] = 2
doc.header["$AUNITS"] = 4     # surveyor's units
doc.header["$AUPREC"] = 2
doc.header["$INSUNITS"] = 2   # feet
doc.header["$PDMODE"] = 0

for name, color, ltype in [
    ("PROPERTY", 1, "PHANTOM"),
    ("BUILDING", 7, "CONTINUOUS"),
    ("DRIVE", 2, "CONTINUOUS"),
    ("TREES", 3, "CONTINUOUS"),
    ("UTILITIES", 4, "DASHED"),
    ("ANNO", 7, "CONTINUOUS"),
    ("DIMS", 6, "CONTINUOUS"),
    ("XREF-NEIGHBOUR", 8, "CONTINUOUS"),
    ("VIEWPORTS", 7, "CONTINUOUS"),
]:
    doc.layers.add(name, color=color, linetype=ltype)

doc.styles.add("ROMANS", font="romans.shx")
msp = doc.modelspace()

# Property lines, each at its own bearing.
corners = [(0.0, 0.0), (120.0, 15.0), (135.0, 160.0), (-10.0, 150.0)]
for a, b in zip(corners, corners[1:] + corners[:1]):
    msp.add_line(a, b, dxfattribs={"layer": "PROPERTY"})

# The house: a closed light-weight polyline with a constant width.
house = msp.add_lwpolyline([(40, 50), (80, 50), (80, 80), (40, 80)], close=True,
                           dxfattribs={"layer": "BUILDING", "const_width": 0.5})
house.set_hyperlink("https://example.org/permits/lot-12")

# The driveway centre line: a curve-fit 2D polyline whose width varies.
drive = msp.add_polyline2d([(60, 50, 12, 10), (58, 35, 10, 10), (62, 20, 10, 14), (60, 5, 14, 14)],
                           format="xyse", dxfattribs={"layer": "DRIVE"})
drive.dxf.flags = drive.dxf.flags | 2  # curve-fit vertices added

# A tree and the turning circle at the end of the drive.
msp.add_circle((100, 120), radius=6, dxfattribs={"layer": "TREES"})
msp.add_arc((60, -5), radius=10, start_angle=200, end_angle=340, dxfattribs={"layer": "DRIVE"})

# A well: a block with an attribute.
well = doc.blocks.new("WELL")
well.add_circle((0, 0), radius=1.5)
well.add_line((-1.5, 0), (1.5, 0))
well.add_attdef("DEPTH", (2, 1), dxfattribs={"height": 1.2, "style": "ROMANS"})
ref = msp.add_blockref("WELL", (20, 120), dxfattribs={"layer": "UTILITIES", "rotation": 30})
ref.add_auto_attribs({"DEPTH": "120 FT"})

# The neighbouring lot, attached as an external reference.
doc.add_xref_def("survey/lot-11.dwg", "LOT-11")
msp.add_blockref("LOT-11", (-130, 0), dxfattribs={"layer": "XREF-NEIGHBOUR"})

# The lot's label.
msp.add_text("LOT 12  PARCEL 0412-07", dxfattribs={"layer": "ANNO", "height": 4, "style": "ROMANS",
                                                   "insert": (10, 135)})

# The house's width, with a style override and a text override.
dim = msp.add_linear_dim(base=(60, 90), p1=(40, 80), p2=(80, 80), text="40 FT",
                         override={"dimtxt": 2.5, "dimasz": 2.0}, dxfattribs={"layer": "DIMS"})
dim.render()

# Paper space: one viewport plotting the lot at 1/48.
layout = doc.layouts.get("Layout1")
layout.add_viewport(center=(5.5, 4.25), size=(8.0, 6.0), view_center_point=(62.5, 80.0), view_height=288.0,
                    dxfattribs={"layer": "VIEWPORTS"})

doc.saveas("site-plan.dxf")

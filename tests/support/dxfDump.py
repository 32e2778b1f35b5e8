"""Reads a DXF file with ezdxf, an independent reader, and prints what the tests check as JSON:
the version, the units, the extents the header gives, the layers with their colours and every
entity in model space with its layer and geometry. Exits with 3 when ezdxf is missing, 1 when the file does not read."""

import json
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(3)


def entity(e):
    kind = e.dxftype()
    out = {"type": kind, "layer": e.dxf.layer}
    if kind == "LINE":
        out["points"] = [list(e.dxf.start)[:2], list(e.dxf.end)[:2]]
    elif kind in ("CIRCLE", "ARC"):
        out["centre"] = list(e.dxf.center)[:2]
        out["radius"] = e.dxf.radius
        if kind == "ARC":
            out["angles"] = [e.dxf.start_angle, e.dxf.end_angle]
    elif kind == "POLYLINE":
        out["closed"] = e.is_closed
        out["points"] = [list(v.dxf.location)[:2] for v in e.vertices]
        out["bulges"] = [v.dxf.bulge for v in e.vertices]
    return out


def main():
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except (IOError, ezdxf.DXFError) as error:
        print(error, file=sys.stderr)
        sys.exit(1)
    print(json.dumps({
        "version": doc.dxfversion,
        "units": doc.header.get("$INSUNITS", 0),
        "extents": [list(doc.header.get(name, (0, 0, 0)))[:2] for name in ("$EXTMIN", "$EXTMAX")],
        "layers": {layer.dxf.name: layer.dxf.color for layer in doc.layers},
        "entities": [entity(e) for e in doc.modelspace()],
    }))


main()

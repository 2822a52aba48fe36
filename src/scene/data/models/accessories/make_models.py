#!/usr/bin/env python3
"""Writes the built-in accessory models (GLB, Y up) and their reference JSON files.

Models are authored in metres, Z up, origin at the face where the fixture attaches; the GLB
files carry them converted to Y up. Run from this folder after changing a shape.
"""
import json
import math
import struct

DARK_METAL = [0.035, 0.035, 0.038, 1.0]


class Mesh:
    def __init__(self):
        self.tris = []

    def quad(self, a, b, c, d):
        self.tris += [(a, b, c), (a, c, d)]

    def box(self, lo, hi):
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        p = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
             (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
        for f in [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]:
            self.quad(*[p[i] for i in f])

    def cylinder_z(self, cx, cy, z0, z1, r, n=12):
        for i in range(n):
            a0 = 2 * math.pi * i / n
            a1 = 2 * math.pi * (i + 1) / n
            p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
            p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
            self.quad((*p0, z0), (*p1, z0), (*p1, z1), (*p0, z1))
            self.tris.append(((cx, cy, z1), (*p0, z1), (*p1, z1)))
            self.tris.append(((cx, cy, z0), (*p1, z0), (*p0, z0)))

    def ring_x(self, cx, cz, r_in, r_out, x0, x1, a_from, a_to, n=12):
        """Part of a tube around an axis along X, angles measured in the XZ... YZ plane."""
        def pt(r, a, x):
            return (x, r * math.cos(a), cz + r * math.sin(a))
        for i in range(n):
            a0 = a_from + (a_to - a_from) * i / n
            a1 = a_from + (a_to - a_from) * (i + 1) / n
            self.quad(pt(r_out, a0, x0), pt(r_out, a1, x0), pt(r_out, a1, x1), pt(r_out, a0, x1))
            self.quad(pt(r_in, a0, x1), pt(r_in, a1, x1), pt(r_in, a1, x0), pt(r_in, a0, x0))
            self.quad(pt(r_in, a0, x0), pt(r_in, a1, x0), pt(r_out, a1, x0), pt(r_out, a0, x0))
            self.quad(pt(r_out, a0, x1), pt(r_out, a1, x1), pt(r_in, a1, x1), pt(r_in, a0, x1))
        for a in (a_from, a_to):
            self.quad(pt(r_in, a, x0), pt(r_out, a, x0), pt(r_out, a, x1), pt(r_in, a, x1))

    def add(self, other, dx=0.0):
        self.tris += [tuple((p[0] + dx, p[1], p[2]) for p in t) for t in other.tris]

    def transformed(self, fn):
        m = Mesh()
        m.tris = [tuple(fn(p) for p in t) for t in self.tris]
        return m


def hook_clamp():
    m = Mesh()
    bar_z = 0.057
    m.ring_x(0.0, bar_z, 0.0255, 0.0305, -0.02, 0.02, -math.pi / 2, math.pi * 1.15)
    m.box((-0.02, -0.012, 0.024), (0.02, 0.012, 0.030))         # foot
    # Wing bolt beside the fixture bolt, rising through the foot to the tube's underside.
    m.cylinder_z(0.012, -0.008, 0.014, 0.0328, 0.004)
    m.box((0.006, -0.011, 0.010), (0.020, -0.005, 0.014))       # wing
    # Fixture bolt hanging below the foot; its end face is the mount point.
    m.cylinder_z(0.0, 0.0, 0.0, 0.024, 0.006)
    return m


def omega_clamp():
    m = Mesh()
    bar_z = 0.038
    m.ring_x(0.0, bar_z, 0.0255, 0.031, -0.02, 0.02, 0.0, math.pi * 2)
    m.cylinder_z(0.0, -0.035, bar_z - 0.006, bar_z + 0.006, 0.005, 8)  # hinge on -Y
    m.box((-0.008, 0.028, bar_z - 0.004), (0.008, 0.045, bar_z + 0.004))  # bolt lug on +Y
    m.box((-0.0225, -0.02, 0.0), (0.0225, 0.02, 0.008))               # base
    m.cylinder_z(0.0, 0.0, 0.008, bar_z - 0.028, 0.006, 8)            # base bolt
    return m


def omega_bracket():
    m = Mesh()
    m.box((-0.04, -0.025, 0.0), (0.04, 0.025, 0.007))          # dropped centre
    m.box((-0.14, -0.025, 0.020), (-0.07, 0.025, 0.027))       # raised ends
    m.box((0.07, -0.025, 0.020), (0.14, 0.025, 0.027))
    m.box((-0.047, -0.025, 0.0), (-0.04, 0.025, 0.027))        # omega legs
    m.box((0.04, -0.025, 0.0), (0.047, 0.025, 0.027))
    m.box((-0.07, -0.025, 0.020), (-0.047, 0.025, 0.027))
    m.box((0.047, -0.025, 0.020), (0.07, 0.025, 0.027))
    clamp = omega_clamp().transformed(lambda p: (p[0], p[1], p[2] + 0.027))
    m.add(clamp, -0.1125)
    m.add(clamp, 0.1125)
    return m


def barndoor():
    m = Mesh()
    # Frame plate with a 130 mm aperture, facing the fixture at +Z; the beam points along -Z.
    m.box((-0.08, -0.08, 0.0), (0.08, -0.065, 0.004))
    m.box((-0.08, 0.065, 0.0), (0.08, 0.08, 0.004))
    m.box((-0.08, -0.065, 0.0), (-0.065, 0.065, 0.004))
    m.box((0.065, -0.065, 0.0), (0.08, 0.065, 0.004))
    m.box((-0.069, -0.069, -0.008), (0.069, -0.065, 0.0))      # collar
    m.box((-0.069, 0.065, -0.008), (0.069, 0.069, 0.0))
    splay = math.radians(15)

    def leaf(width, tip, length, side):
        leaf_mesh = Mesh()
        # Trapezoid leaf in its own frame: hinge along X at y = 0, reaching out along -Z.
        w0, w1 = width / 2, tip / 2
        t = 0.002
        pts = [(-w0, 0.0), (w0, 0.0), (w1, -length), (-w1, -length)]
        for y in (0.0, t):
            a, b, c, d = [(x, y, z) for x, z in pts]
            if y == 0.0:
                leaf_mesh.quad(a, b, c, d)
            else:
                leaf_mesh.quad(d, c, b, a)
        for i in range(4):
            x0, z0 = pts[i]
            x1, z1 = pts[(i + 1) % 4]
            leaf_mesh.quad((x0, 0.0, z0), (x0, t, z0), (x1, t, z1), (x1, 0.0, z1))

        def place(p):
            x, y, z = p
            yr = y * math.cos(splay) - z * math.sin(splay)
            zr = y * math.sin(splay) + z * math.cos(splay)
            yr += 0.075
            if side == 'top':
                return (x, yr, zr - 0.004)
            if side == 'bottom':
                return (x, -yr, zr - 0.004)
            if side == 'right':
                return (yr, x, zr - 0.004)
            return (-yr, x, zr - 0.004)
        return leaf_mesh.transformed(place)

    m.add(leaf(0.150, 0.150, 0.130, 'top'))
    m.add(leaf(0.150, 0.150, 0.130, 'bottom'))
    m.add(leaf(0.150, 0.070, 0.095, 'left'))
    m.add(leaf(0.150, 0.070, 0.095, 'right'))
    return m


def write_glb(path, mesh, name):
    positions = []
    for t in mesh.tris:
        for x, y, z in t:
            positions.append((x, z, -y))  # Z up to Y up
    data = b''.join(struct.pack('<3f', *p) for p in positions)
    lo = [min(p[i] for p in positions) for i in range(3)]
    hi = [max(p[i] for p in positions) for i in range(3)]
    gltf = {
        'asset': {'version': '2.0', 'generator': 'Tavrin Vandrel accessory models'},
        'scene': 0,
        'scenes': [{'nodes': [0]}],
        'nodes': [{'mesh': 0, 'name': name}],
        'meshes': [{'name': name, 'primitives': [{'attributes': {'POSITION': 0}, 'material': 0}]}],
        'materials': [{'name': 'Dark metal', 'pbrMetallicRoughness': {
            'baseColorFactor': DARK_METAL, 'metallicFactor': 1.0, 'roughnessFactor': 0.5}}],
        'buffers': [{'byteLength': len(data)}],
        'bufferViews': [{'buffer': 0, 'byteOffset': 0, 'byteLength': len(data), 'target': 34962}],
        'accessors': [{'bufferView': 0, 'componentType': 5126, 'count': len(positions),
                       'type': 'VEC3', 'min': lo, 'max': hi}],
    }
    js = json.dumps(gltf, separators=(',', ':')).encode()
    js += b' ' * (-len(js) % 4)
    data += b'\0' * (-len(data) % 4)
    total = 12 + 8 + len(js) + 8 + len(data)
    with open(path, 'wb') as f:
        f.write(struct.pack('<4sII', b'glTF', 2, total))
        f.write(struct.pack('<I4s', len(js), b'JSON') + js)
        f.write(struct.pack('<I4s', len(data), b'BIN\0') + data)


MODELS = [
    ('Tavrin Hook Clamp', 'Clamp', 0.45, [[0, 0, 0.057]], [0, 0, -1], hook_clamp,
     'J-hook strap over the tube with a wing bolt; M12 fixture bolt below, its end face is the mount point.'),
    ('Tavrin Omega Clamp', 'Clamp', 0.65, [[0, 0, 0.038]], [0, 0, -1], omega_clamp,
     'Hinged half-coupler with a 45 x 40 mm base 38 mm below the tube centre; M12 base bolt.'),
    ('Tavrin Omega Bracket 2x', 'Bracket', 1.8, [[-0.1125, 0, 0.065], [0.1125, 0, 0.065]],
     [0, 0, -1], omega_bracket,
     'Omega plate 280 x 50 x 7 mm, centre dropped 20 mm, carrying two omega clamps 225 mm apart.'),
    ('Tavrin Barndoor', 'Barndoor', 1.0, [], [0, 0, 1], barndoor,
     'Four-leaf barndoor for a 160 mm colour-frame slot, leaves splayed 15 degrees.'),
]

if __name__ == '__main__':
    for name, family, kg, bars, normal, build, notes in MODELS:
        mesh = build()
        write_glb(name + '.glb', mesh, name)
        info = {
            'name': name, 'family': family, 'weight_kg': kg, 'units': 'm',
            'axes': 'X along the bar, Z up; stored Y up in the model file',
            'origin': 'fixture contact face (mount point)',
            'bar_points': bars, 'mount_points': [[0, 0, 0]], 'mount_normal': normal,
            'tris': len(mesh.tris), 'notes': notes,
        }
        if family == 'Barndoor':
            info['colour_frame_mm'] = [160, 160]
        else:
            info['tube_od_range_mm'] = [48, 51]
        with open(name + '.json', 'w') as f:
            json.dump(info, f, indent=2)
            f.write('\n')

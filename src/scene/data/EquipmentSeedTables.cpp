#include "scene/data/EquipmentSeedTables.h"

// Leaf rows: key, label, value type, shape, quantity, flags as built, options ('|'-separated),
// default, reference category, description. Texts are UTF-8.

namespace Tavrin::SeedTables {

namespace {

// clang-format off
constexpr LeafRow kIdentity[] = {
    {"manufacturer", "Manufacturer", Ty::Text, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "Maker of the physical item."},
    {"model", "Model", Ty::Text, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "Manufacturer's model / part designation."},
    {"unitName", "Name / Label", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "User-facing name or label for this instance."},
};

constexpr LeafRow kDmxAddress[] = {
    {"universe", "Universe", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "DMX universe number (1-based; 0 = unpatched)."},
    {"address", "Address", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Start channel (1-512) within the universe; 0 = unpatched. The fixture occupies [address, address + footprint - 1]."},
};

constexpr LeafRow kRiggablePosition[] = {
    {"positionName", "Position Name", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Name of this hanging position."},
    {"hungObjects", "Hung Objects", Ty::Ref, Sh::List, Qk::None, 0, nullptr, nullptr, "Riggable Object",
     "Objects rigged onto this position."},
    {"selfWeight", "Self Weight", Ty::Float, Sh::Single, Qk::Weight, F::Hidden, nullptr, nullptr, nullptr,
     "Weight of the position itself, excluding hung objects."},
    {"totalWeight", "Total Weight", Ty::Float, Sh::Single, Qk::Weight, 0, nullptr, nullptr, nullptr,
     "Derived: self weight + sum of hung object weights."},
};

constexpr LeafRow kProductIdentity[] = {
    {"manufacturer", "Manufacturer", Ty::Text, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "Maker of the physical item."},
    {"series", "Series", Ty::Text, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "Manufacturer's product series / range."},
    {"model", "Model", Ty::Text, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "Manufacturer's model / part designation."},
    {"isGeneric", "Generic vs Specific", Ty::Bool, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "True = a generic generated member, false = a specific product."},
};

constexpr LeafRow kDevice[] = {
    {"fixtureType", "Model / Type", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Manufacturer model / part designation (from the GDTF)."},
    {"mode", "DMX Mode", Ty::Text, Sh::Choice, Qk::None, 0, nullptr, nullptr, nullptr,
     "Selected DMX mode from the GDTF definition."},
    {"dmxModes", "DMX Modes", Ty::Text, Sh::List, Qk::None, F::NotInEditor, nullptr, nullptr, nullptr,
     "All DMX mode names parsed from the GDTF definition — the option list behind the DMX Mode choice."},
    {"modeFootprints", "Mode Footprints", Ty::Int, Sh::List, Qk::Count, F::NotInEditor, nullptr, nullptr, nullptr,
     "DMX channel footprint of each mode, parallel to DMX Modes."},
};

constexpr LeafRow kPatch[] = {
    {"dmxAddress", nullptr, Ty::Nested, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr, nullptr},
    {"footprint", "Channel Footprint", Ty::Int, Sh::Single, Qk::Count, F::ReadOnly, nullptr, nullptr, nullptr,
     "Number of DMX channels the selected mode occupies."},
};

constexpr LeafRow kPower[] = {
    {"wattage", "Wattage", Ty::Float, Sh::Single, Qk::Power, F::Uneditable, nullptr, nullptr, nullptr,
     "Electrical power draw at full load."},
    {"powerInConnector", "Power In Connector", Ty::Text, Sh::Choice, Qk::None, F::Hidden, "powerCON TRUE1|Socapex|Wieland|IEC|Bare ends", nullptr, nullptr,
     "Input mains connector type."},
    {"powerThruConnector", "Power Thru Connector", Ty::Text, Sh::Choice, Qk::None, F::Hidden, "None|powerCON TRUE1|Socapex", nullptr, nullptr,
     "Daisy-chain / through output connector type."},
};

constexpr LeafRow kMass[] = {
    {"weight", "Weight", Ty::Float, Sh::Single, Qk::Weight, 0, nullptr, nullptr, nullptr,
     "Self weight of the item (excludes anything hung from it)."},
};

constexpr LeafRow kTrussProduct[] = {
    {"connectionSystem", "Connection System", Ty::Text, Sh::Choice, Qk::None, F::Hidden, "Fork|Conical|Spigot|Bolted Plate|Other", nullptr, nullptr,
     "How the ends of this piece join the next one."},
    {"compatibleSystems", "Compatible Systems", Ty::Text, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "Other truss ranges this piece connects to directly (comma-separated)."},
    {"partNumber", "Part Number", Ty::Text, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "Manufacturer's part / order number."},
    {"itemCode", "Item Code", Ty::Text, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "Manufacturer's internal article number, where it differs from the part number."},
    {"overallDimensions", "Overall Dimensions", Ty::Float, Sh::List, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Outside size of the piece as printed: [width, depth, height]."},
    {"lengthBasis", "Length Basis", Ty::Text, Sh::Choice, Qk::None, F::Hidden, "Pin to Pin|End to End|Without Connectors", nullptr, nullptr,
     "What the stated length measures: pin to pin, end to end, or the tube without its connectors."},
    {"connectionPoints", "Connection Points", Ty::Text, Sh::Single, Qk::None, F::Uneditable|F::NotInEditor, nullptr, nullptr, nullptr,
     "Where this piece joins other truss pieces: one entry per end or leg with its position, end type, connection family and coupler."},
};

constexpr LeafRow kTrussFinish[] = {
    {"finish", "Finish", Ty::Text, Sh::Choice, Qk::None, 0, nullptr, nullptr, nullptr,
     "Which of the product's finishes this copy is (empty = the first). The options are the product's finish list."},
    {"finishes", "Finishes", Ty::Text, Sh::Single, Qk::None, F::Uneditable|F::NotInEditor, nullptr, nullptr, nullptr,
     "The product's finish variants: one entry per finish with its own model, part number and item code."},
    {"wrapped", "Wrapped", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Draw this copy as a solid sleeve over the section (a truss cover) instead of the open lattice."},
};

constexpr LeafRow kTrussSection[] = {
    {"crossSectionShape", "Shape", Ty::Text, Sh::Choice, Qk::None, F::Hidden, "Square|Triangular|Flat|Circular|Ladder|Single Tube", nullptr, nullptr,
     "Structural cross-section shape."},
    {"width", "Section Width", Ty::Float, Sh::Single, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Overall width of the cross-section (chord centre to chord centre)."},
    {"height", "Section Height", Ty::Float, Sh::Single, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Overall height of the cross-section."},
    {"chordDiameter", "Chord Diameter", Ty::Float, Sh::Single, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Diameter of a single chord tube."},
};

constexpr LeafRow kBracing[] = {
    {"bracesPerMetre", "Braces per Metre", Ty::Float, Sh::Single, Qk::None, F::Hidden, nullptr, "2", nullptr,
     "Lacing panels per side, per metre of braced length."},
    {"bracePattern", "Pattern", Ty::Text, Sh::Choice, Qk::None, F::Hidden, "Auto|Zigzag|Single Diagonal|Cross|Rungs|None", "Auto", nullptr,
     "How the lacing runs between adjacent chords. Auto = rungs on a Ladder, zig-zag diagonals otherwise."},
    {"braceAngle", "Brace Angle", Ty::Float, Sh::Single, Qk::Angle, F::Hidden, nullptr, nullptr, nullptr,
     "Diagonal angle from the chord axis; when set it fixes the bay length instead of Braces per Metre. 0 = use Braces per Metre."},
    {"chordInset", "End Inset", Ty::Float, Sh::Single, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Distance from each end of the member to the first lacing node."},
    {"braceDiameter", "Brace Diameter", Ty::Float, Sh::Single, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Outside diameter of a lacing tube. 0 = derived from the chord diameter."},
};

constexpr LeafRow kCabinet[] = {
    {"cabinetKind", "Cabinet Kind", Ty::Text, Sh::Choice, Qk::None, F::Uneditable, "Line Array|Subwoofer|Point Source|Flybar", nullptr, nullptr,
     "What the cabinet is."},
    {"family", "Rigging Family", Ty::Text, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "Rigging compatibility key shared by cabinets and their flybar."},
    {"width", "Width", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Cabinet width."},
    {"height", "Height", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Cabinet height at the front (grille) face."},
    {"rearHeight", "Rear Height", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Cabinet height at the rear face (less than Height on a splaying line-array element)."},
    {"depth", "Depth", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Cabinet depth, front to rear."},
};

constexpr LeafRow kDimensions[] = {
    {"width", "Width", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Overall width."},
    {"depth", "Depth", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Overall depth, front to rear."},
    {"height", "Height", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Overall height."},
};

constexpr LeafRow kPhysicalData[] = {
    {"dimensions", nullptr, Ty::Nested, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr, nullptr},
    {"weight", "Weight", Ty::Float, Sh::Single, Qk::Weight, F::Uneditable, nullptr, nullptr, nullptr,
     "Self weight of the item."},
};

constexpr LeafRow kFixture[] = {
    {"fixtureType", "Fixture Type", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Instrument type / model name (Lightwright)."},
    {"gdtfDefinition", "GDTF Definition", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, "GDTF Fixture Definition",
     "Linked GDTF fixture definition."},
    {"mode", "GDTF/DMX Mode", Ty::Text, Sh::Choice, Qk::None, 0, nullptr, nullptr, nullptr,
     "Selected DMX mode from the GDTF definition."},
    {"dmxModes", "DMX Modes", Ty::Text, Sh::List, Qk::None, F::NotInEditor, nullptr, nullptr, nullptr,
     "All DMX mode names parsed from the GDTF definition — the option list behind the GDTF/DMX Mode choice."},
    {"modeFootprints", "Mode Footprints", Ty::Int, Sh::List, Qk::Count, F::NotInEditor, nullptr, nullptr, nullptr,
     "DMX channel footprint of each mode, parallel to DMX Modes; Channel Footprint follows the selected mode."},
    {"isMover", "Moving Light", Ty::Bool, Sh::Single, Qk::None, F::NotInEditor, nullptr, nullptr, nullptr,
     "True when the fixture file declares Pan and/or Tilt. The model's own Moving light setting (Asset Setup) overrides it for every copy."},
};

constexpr LeafRow kPurpose[] = {
    {"purpose", "Purpose", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "What the fixture is for (Lightwright 'Purpose')."},
};

constexpr LeafRow kLdPatch[] = {
    {"channel", "Channel", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Console channel number."},
    {"fixtureId", "Fixture ID", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Text fixture ID as shown on the console / MVR FixtureID."},
    {"unitNumber", "Unit Number", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Position unit number (order on the position)."},
    {"dimmer", "Dimmer", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Dimmer/circuit the fixture is patched to."},
    {"dmxAddress", nullptr, Ty::Nested, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr, nullptr},
    {"footprint", "Channel Footprint", Ty::Int, Sh::Single, Qk::Count, F::ReadOnly, nullptr, nullptr, nullptr,
     "Number of DMX channels the selected mode occupies."},
};

constexpr LeafRow kBeam[] = {
    {"colour", "Colour / Gel", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Gel/colour string (e.g. R80); Lightwright colour column."},
    {"gobo", "Gobo", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Gobo/pattern designation."},
    {"beamAngle", "Beam Angle", Ty::Float, Sh::Single, Qk::Angle, 0, nullptr, nullptr, nullptr,
     "Nominal beam angle from the GDTF Beam geometry."},
    {"lumens", "Luminous Flux", Ty::Float, Sh::Single, Qk::None, F::NotInEditor, nullptr, nullptr, nullptr,
     "Light output in lumens (GDTF Beam LuminousFlux)."},
    {"colorTemperature", "Colour Temperature", Ty::Float, Sh::Single, Qk::Temperature, F::NotInEditor, nullptr, nullptr, nullptr,
     "Correlated colour temperature (K)."},
};

constexpr LeafRow kCircuit[] = {
    {"circuitNumber", "Circuit Number", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Circuit number identifier."},
    {"circuitName", "Circuit Name", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Named circuit (Lightwright)."},
};

constexpr LeafRow kLdPower[] = {
    {"wattage", "Wattage", Ty::Float, Sh::Single, Qk::Power, F::Uneditable, nullptr, nullptr, nullptr,
     "Electrical power draw at full load."},
    {"powerInConnector", "Power In Connector", Ty::Text, Sh::Choice, Qk::None, F::NotInEditor, "powerCON TRUE1|Socapex|Wieland|IEC|Bare ends", nullptr, nullptr,
     "Input mains connector type."},
    {"powerThruConnector", "Power Thru Connector", Ty::Text, Sh::Choice, Qk::None, F::NotInEditor, "None|powerCON TRUE1|Socapex", nullptr, nullptr,
     "Daisy-chain / through output connector type."},
};

constexpr LeafRow kLdMass[] = {
    {"weight", "Weight", Ty::Float, Sh::Single, Qk::Weight, F::Uneditable, nullptr, nullptr, nullptr,
     "Self weight of the item (excludes anything hung from it)."},
};

constexpr LeafRow kMounting[] = {
    {"position", "Position", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, "Riggable Object",
     "Hanging position the fixture is on."},
    {"accessorySlots", "Accessory Slots", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Accessory slots of this fixture (JSON); empty = defaults."},
    {"bodyWidth", "Body Width", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Widest plan side of the fixture's root body (from the GDTF)."},
    {"bodyDepth", "Body Depth", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Larger of the root body's shorter plan side and its height (from the GDTF)."},
};

constexpr LeafRow kAccessory[] = {
    {"weight", "Weight", Ty::Float, Sh::Single, Qk::Weight, F::Uneditable, nullptr, nullptr, nullptr,
     "Accessory self weight."},
    {"modelRef", "Model", Ty::Text, Sh::Single, Qk::None, F::Hidden|F::NotInEditor, nullptr, nullptr, nullptr,
     "Built-in accessory model name (AccessoryModelCatalog), if any."},
    {"clampCount", "Clamp Count", Ty::Int, Sh::Single, Qk::Count, F::Hidden|F::NotInEditor, nullptr, "0", nullptr,
     "Clamps this accessory counts as in equipment totals (a bracket carrying 2 clamps counts as 2)."},
    {"clampSpacing", "Clamp Spacing", Ty::Float, Sh::Single, Qk::Length, F::NotInEditor, nullptr, nullptr, nullptr,
     "Distance between a bracket's bar clamps (0 = the model's own)."},
};

constexpr LeafRow kPipe[] = {
    {"length", "Length", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Overall length of the pipe."},
    {"diameter", "Diameter", Ty::Float, Sh::Single, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Outside diameter of the barrel (drives the generated solid)."},
    {"trimHeight", "Trim Height", Ty::Float, Sh::Single, Qk::Length, F::NotInEditor, nullptr, nullptr, nullptr,
     "Height of the pipe above the stage floor."},
};

constexpr LeafRow kLadder[] = {
    {"overallHeight", "Overall Height", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Top-to-bottom height of the ladder."},
    {"width", "Width", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "INSIDE clear span between the two verticals (usable rig space), NOT the outside edge."},
    {"rungCount", "Rung Count", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Number of horizontal rungs."},
    {"rungSpacing", "Rung Spacing", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Vertical spacing between rungs."},
};

constexpr LeafRow kDefinition[] = {
    {"manufacturer", "Manufacturer", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "GDTF manufacturer."},
    {"fixtureName", "Fixture Name", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "GDTF fixture name."},
    {"dmxModes", "DMX Modes", Ty::Text, Sh::List, Qk::None, 0, nullptr, nullptr, nullptr,
     "Available DMX mode names."},
    {"revision", "Revision", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "GDTF revision string."},
    {"wattage", "Power", Ty::Float, Sh::Single, Qk::Power, 0, nullptr, nullptr, nullptr,
     "Rated power draw."},
    {"weight", "Weight", Ty::Float, Sh::Single, Qk::Weight, 0, nullptr, nullptr, nullptr,
     "Fixture weight."},
    {"beamAngle", "Beam Angle", Ty::Float, Sh::Single, Qk::Angle, 0, nullptr, nullptr, nullptr,
     "Nominal beam angle from the GDTF Beam geometry."},
    {"lumens", "Luminous Flux", Ty::Float, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Light output in lumens (GDTF Beam LuminousFlux)."},
    {"colorTemperature", "Colour Temperature", Ty::Float, Sh::Single, Qk::Temperature, 0, nullptr, nullptr, nullptr,
     "Correlated colour temperature (K)."},
    {"dmxFootprint", "DMX Footprint", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "DMX channels used by the largest mode (stored; patching deferred)."},
};

constexpr LeafRow kStraightTruss[] = {
    {"crossSection", "Cross Section / Type", Ty::Ref, Sh::Choice, Qk::None, F::Hidden, nullptr, nullptr, "Truss Cross-Section",
     "The truss cross-section record used."},
    {"length", "Length", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Segment length."},
    {"connections", "Connection Points", Ty::Ref, Sh::List, Qk::None, 0, nullptr, nullptr, "Insert Connection",
     "Connections at this truss's nodes."},
};

constexpr LeafRow kCornerTruss[] = {
    {"crossSection", "Cross Section / Type", Ty::Ref, Sh::Choice, Qk::None, F::Hidden, nullptr, nullptr, "Truss Cross-Section",
     "The truss cross-section record used."},
    {"legDirections", "Leg Directions", Ty::Text, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, nullptr,
     "The legs, comma separated: a plan bearing in degrees counter-clockwise (0 = +X) or up / down. E.g. 0,90 = 2-way corner; 0,90,180 = T; 0,90,180,270 = cross; 0,90,down = 3-way corner. Empty = Number of Nodes at Corner Angle."},
    {"cornerStyle", "Node Style", Ty::Text, Sh::Choice, Qk::None, F::Hidden, "Welded|Box Corner", "Welded", nullptr,
     "Welded = the legs' chords mitre together at the node; Box Corner = a cube block the legs (or bare faces) sit on."},
    {"legLength", "Leg Length", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Length from the node centre to each connection face (catalogue measure). 0 = 500 mm welded / the block face on a box corner."},
    {"nodeLengths", "Length Between Nodes", Ty::Float, Sh::List, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Per-leg override of Leg Length, in leg order (the last value repeats)."},
    {"blockSize", "Block Size", Ty::Float, Sh::List, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Box Corner block size [x, y, z] (one value = a cube). Empty = the section size."},
    {"nodeCount", "Number of Nodes", Ty::Int, Sh::Single, Qk::Count, F::Hidden, nullptr, nullptr, nullptr,
     "Number of legs (2..6) when Leg Directions is empty: plan legs every Corner Angle, then down, then up."},
    {"angle", "Corner Angle", Ty::Float, Sh::Single, Qk::Angle, F::Uneditable, nullptr, nullptr, nullptr,
     "Included angle between plan legs when Leg Directions is empty (default 90°)."},
    {"connections", "Connection Points", Ty::Ref, Sh::List, Qk::None, 0, nullptr, nullptr, "Insert Connection",
     "Connections at this corner's nodes."},
};

constexpr LeafRow kCircularTruss[] = {
    {"crossSection", "Cross Section / Type", Ty::Ref, Sh::Choice, Qk::None, F::Hidden, nullptr, nullptr, "Truss Cross-Section",
     "The truss cross-section record used."},
    {"radius", "Radius", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Arc radius (to the truss centreline)."},
    {"arcAngle", "Arc Angle", Ty::Float, Sh::Single, Qk::Angle, F::Uneditable, nullptr, nullptr, nullptr,
     "Swept angle of the arc."},
    {"circleSegments", "Segments in Circle", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Number of these pieces that make a full circle."},
    {"outerDiameter", "Outer Diameter", Ty::Float, Sh::Single, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Outside diameter of the full circle, as stated."},
    {"innerDiameter", "Inner Diameter", Ty::Float, Sh::Single, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Inside diameter of the full circle, as stated."},
    {"nominalDiameter", "Nominal Diameter", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "The circle's catalogue diameter where its basis is not stated."},
    {"connections", "Connection Points", Ty::Ref, Sh::List, Qk::None, 0, nullptr, nullptr, "Insert Connection",
     "Connections at this arc's end faces."},
};

constexpr LeafRow kHingeTruss[] = {
    {"crossSection", "Cross Section / Type", Ty::Ref, Sh::Choice, Qk::None, F::Hidden, nullptr, nullptr, "Truss Cross-Section",
     "The truss cross-section record used."},
    {"legLength", "Leg Length", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Length from the hinge pin to each connection face (0 = 500 mm)."},
    {"hingeLengths", "Hinge→Connection Lengths", Ty::Float, Sh::List, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Per-half override of Leg Length: [half A, half B]."},
    {"hingeAxis", "Hinge Axis", Ty::Text, Sh::Choice, Qk::None, F::Hidden, "Vertical|Horizontal", "Vertical", nullptr,
     "Vertical = the halves turn in plan; Horizontal = half B tilts up / down."},
    {"hingeStyle", "Hinge Style", Ty::Text, Sh::Choice, Qk::None, F::Hidden, "Pivot|Book", "Pivot", nullptr,
     "Pivot = two truss halves on a pin at the node; Book = two flat plates the trusses bolt to, turning about a pin at their edge."},
    {"maxHingeAngle", "Max Hinge Angle", Ty::Float, Sh::Single, Qk::Angle, F::Uneditable, nullptr, nullptr, nullptr,
     "The largest opening either way (0 = 135°; never past 162°)."},
    {"hingeAngle", "Hinge Angle", Ty::Float, Sh::Single, Qk::Angle, 0, nullptr, nullptr, nullptr,
     "Current opening angle of the hinge: 0 = straight, positive = half B turns counter-clockwise (or up)."},
    {"connections", "Connection Points", Ty::Ref, Sh::List, Qk::None, 0, nullptr, nullptr, "Insert Connection",
     "Connections at this hinge's faces."},
};

constexpr LeafRow kAccessoryFinish[] = {
    {"finish", "Finish", Ty::Text, Sh::Choice, Qk::None, 0, nullptr, nullptr, nullptr,
     "Which of the product's finishes this copy is (empty = the first). The options are the product's finish list."},
    {"finishes", "Finishes", Ty::Text, Sh::Single, Qk::None, F::Uneditable|F::NotInEditor, nullptr, nullptr, nullptr,
     "The product's finish variants: one entry per finish with its own model, part number and item code."},
};

constexpr LeafRow kTrussAccessory[] = {
    {"accessoryKind", "Accessory Kind", Ty::Text, Sh::Choice, Qk::None, F::Uneditable, "Base Plate|Gate|Sleeve Block|Dolly|Coupler|Spacer|Pin|Adapter|Hinge Part|Other", "Base Plate", nullptr,
     "What the part is; picks its generated shape and default joining faces."},
    {"plateSize", "Plate Size", Ty::Float, Sh::List, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Base plate [length, width, thickness]. Empty = 600 x 600 x 10 mm."},
    {"bodyLength", "Body Length", Ty::Float, Sh::Single, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Length along the joining axis: a base plate's stub, a sleeve block's height, an adapter's, coupler's or spacer's depth, a pin's length. 0 = the kind's default."},
    {"ways", "Ways", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, "2", nullptr,
     "Side faces a gate or sleeve block joins truss at, 0..4 (0 = none)."},
    {"connections", "Connection Points", Ty::Ref, Sh::List, Qk::None, 0, nullptr, nullptr, "Insert Connection",
     "Connections at this accessory's faces."},
};

constexpr LeafRow kCrossSection[] = {
    {"name", "Type Name", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Name of this cross-section type."},
    {"manufacturer", "Manufacturer", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Truss manufacturer."},
    {"isGeneric", "Generic", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "True = a generic cross-section."},
    {"crossSectionShape", "Shape", Ty::Text, Sh::Choice, Qk::None, 0, "Square|Triangular|Flat|Circular|Ladder|Single Tube", nullptr, nullptr,
     "Structural cross-section shape."},
    {"width", "Section Width", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Cross-section width (chord spacing, Y)."},
    {"height", "Section Height", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Cross-section height (chord spacing, Z)."},
    {"chordDiameter", "Chord Diameter", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Diameter of main chord tubes."},
    {"availableLengths", "Available Lengths", Ty::Float, Sh::List, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Standard lengths this profile is manufactured in."},
    {"braceDiameter", "Brace Diameter", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Outside diameter of a lacing tube. 0 = derived from the chord diameter."},
    {"loadCapacity", "Load Capacity", Ty::Float, Sh::Single, Qk::Weight, 0, nullptr, nullptr, nullptr,
     "Rated load capacity (indicative)."},
};

constexpr LeafRow kHoist[] = {
    {"capacity", "Capacity (WLL)", Ty::Float, Sh::Single, Qk::Weight, F::Uneditable, nullptr, nullptr, nullptr,
     "Working load limit of the hoist."},
    {"origin", "Hoist Origin", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, "Hoist Origin",
     "Datum the chain drop is measured from."},
    {"attachments", "Attachment Points", Ty::Ref, Sh::List, Qk::None, 0, nullptr, nullptr, "Riggable Object",
     "What the hoist connects to."},
    {"insertHeight", "Insert Height", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "World height (Z) of the motor body. Editing it sets the body's elevation directly and re-lengthens the chain to its load."},
    {"chainDrop", "Chain Drop", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Vertical drop from the origin to the load."},
    {"chainLength", "Chain Length", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Chain paid out — longer than the drop when the chain hangs at an angle."},
    {"speed", "Speed", Ty::Float, Sh::Single, Qk::Ratio, F::Hidden, nullptr, nullptr, nullptr,
     "Lift speed (m/min)."},
    {"houseRiggingPoint", "House Rigging Point", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "A fixed venue point: the hoist never moves with what it lifts; the chain re-angles and re-lengthens to stay connected."},
};

constexpr LeafRow kOrigin[] = {
    {"position", "Origin Position", Ty::Vector, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "World position of the origin datum."},
    {"hoist", "Associated Hoist", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, "Hoist",
     "The hoist this origin belongs to."},
};

constexpr LeafRow kPoint[] = {
    {"pointLabel", "Point Label", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "House rigging point identifier."},
    {"position", "Position", Ty::Vector, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "World position of the point."},
    {"loadCapacity", "Load Capacity (WLL)", Ty::Float, Sh::Single, Qk::Weight, 0, nullptr, nullptr, nullptr,
     "Rated working load limit of the point."},
    {"appliedLoad", "Applied Load", Ty::Float, Sh::Single, Qk::Weight, 0, nullptr, nullptr, nullptr,
     "Derived: current load applied to the point."},
};

constexpr LeafRow kConnection[] = {
    {"from", "From", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, "Riggable Object",
     "One end of the connection."},
    {"to", "To", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, "Riggable Object",
     "Other end of the connection."},
    {"hardwareType", "Hardware Type", Ty::Text, Sh::Choice, Qk::None, F::Uneditable, "Shackle|Sling|Coupler|Spanset|Steel", nullptr, nullptr,
     "Connecting hardware."},
    {"wll", "Working Load Limit", Ty::Float, Sh::Single, Qk::Weight, F::Uneditable, nullptr, nullptr, nullptr,
     "Rated working load limit of the hardware."},
    {"selfWeight", "Self Weight", Ty::Float, Sh::Single, Qk::Weight, F::Hidden, nullptr, nullptr, nullptr,
     "Weight of the hardware itself."},
};

constexpr LeafRow kDrop[] = {
    {"length", "Drop Length", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Vertical length of the drop."},
    {"topAttachment", "Top Attachment", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, "Riggable Object",
     "What the drop hangs from."},
    {"bottomAttachment", "Bottom Attachment", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, "Riggable Object",
     "The load at the bottom of the drop."},
    {"wll", "Working Load Limit", Ty::Float, Sh::Single, Qk::Weight, 0, nullptr, nullptr, nullptr,
     "Rated working load limit of the drop."},
    {"appliedLoad", "Applied Load", Ty::Float, Sh::Single, Qk::Weight, 0, nullptr, nullptr, nullptr,
     "Derived: current load on the drop."},
};

constexpr LeafRow kSpeakerCabinet[] = {
    {"allowedSplayAngles", "Allowed Splay Angles", Ty::Float, Sh::List, Qk::Angle, F::Uneditable, nullptr, nullptr, nullptr,
     "Inter-cabinet splay steps this cabinet's rigging allows, in degrees (e.g. 0.25, 1, 2, 3, 4, 5, 7.5, 10). The array editor only offers these."},
    {"mountingOptions", "Mounting Options", Ty::Text, Sh::List, Qk::None, F::Uneditable, nullptr, nullptr, nullptr,
     "Mounting the cabinet supports (e.g. M10 inserts, 35 mm pole socket, U-bracket / yoke, eyebolt insert, flying rigging)."},
    {"ipRating", "IP Rating", Ty::Text, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, nullptr,
     "Ingress protection rating (e.g. IP43, IP55)."},
};

constexpr LeafRow kAcoustic[] = {
    {"coverageH", "Horizontal Coverage", Ty::Float, Sh::Single, Qk::Angle, F::Uneditable, nullptr, nullptr, nullptr,
     "Nominal horizontal dispersion. A box with a different coverage setting (e.g. adjustable fins) is a different asset."},
    {"coverageV", "Vertical Coverage", Ty::Float, Sh::Single, Qk::Angle, F::Uneditable, nullptr, nullptr, nullptr,
     "Nominal vertical dispersion."},
    {"hornRotatable", "Rotatable Horn", Ty::Bool, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, nullptr,
     "True = the horn can be rotated to swap horizontal and vertical coverage."},
    {"hornOrientation", "Horn Orientation", Ty::Text, Sh::Choice, Qk::None, F::Uneditable, "Horizontal|Vertical", nullptr, nullptr,
     "Which way the coverage is set on this asset (rotatable horns only)."},
    {"freqLow", "Frequency Response Low", Ty::Float, Sh::Single, Qk::Frequency, F::Uneditable, nullptr, nullptr, nullptr,
     "Lower limit of the usable frequency response."},
    {"freqHigh", "Frequency Response High", Ty::Float, Sh::Single, Qk::Frequency, F::Uneditable, nullptr, nullptr, nullptr,
     "Upper limit of the usable frequency response."},
    {"maxSPL", "Max SPL", Ty::Float, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, nullptr,
     "Maximum sound pressure level (dB)."},
};

constexpr LeafRow kSpeakerDeployment[] = {
    {"mounting", "Mounting", Ty::Text, Sh::Choice, Qk::None, 0, "Flown|Pole|Yoke|Floor|Stacked", nullptr, nullptr,
     "How this copy is mounted."},
};

constexpr LeafRow kSpeakerPassive[] = {
    {"impedance", "Impedance (Ω)", Ty::Float, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, nullptr,
     "Nominal impedance in ohms."},
    {"powerHandlingRms", "Power Handling (RMS)", Ty::Float, Sh::Single, Qk::Power, F::Uneditable, nullptr, nullptr, nullptr,
     "Continuous power handling."},
    {"powerHandlingPeak", "Power Handling (Peak)", Ty::Float, Sh::Single, Qk::Power, F::Uneditable, nullptr, nullptr, nullptr,
     "Peak power handling."},
    {"sensitivity", "Sensitivity", Ty::Float, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, nullptr,
     "Sensitivity in dB SPL at 1 W / 1 m."},
    {"recommendedAmp", "Recommended Amplifier", Ty::Text, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, nullptr,
     "Amplifier model the manufacturer specifies for this cabinet."},
    {"recommendedPreset", "Recommended Preset", Ty::Text, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, nullptr,
     "Manufacturer DSP preset for this cabinet."},
};

constexpr LeafRow kSpeakerAmpPatch[] = {
    {"amp", "Amplifier", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Amplifier this cabinet is driven from (text ID until amplifiers are equipment objects)."},
    {"ampChannels", "Amp Channels", Ty::Int, Sh::List, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Amplifier channel(s) driving this cabinet; a multi-way box can use several."},
};

constexpr LeafRow kSpeakerAmplifier[] = {
    {"ampPowerPeak", "Amplifier Power (Peak)", Ty::Float, Sh::Single, Qk::Power, F::Uneditable, nullptr, nullptr, nullptr,
     "Peak output of the onboard amplifier."},
    {"ampChannelCount", "Amplifier Channels", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Number of onboard amplifier channels."},
};

constexpr LeafRow kSpeakerPowerPatch[] = {
    {"circuit", "Circuit", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Power circuit this cabinet is fed from."},
};

constexpr LeafRow kSpeakerFrame[] = {
    {"family", "Rigging Family", Ty::Text, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, nullptr,
     "Must match the cabinets hung from this frame."},
    {"pickHoles", "Pick Hole Positions", Ty::Float, Sh::List, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Positions of the pick-point holes along the frame bar, front to rear."},
    {"extensionBar", "Extension Bar", Ty::Text, Sh::Choice, Qk::None, F::Uneditable, "None|Front|Rear", nullptr, nullptr,
     "Extension bar fitted (front = more up-tilt, rear = more down-tilt)."},
    {"maxCabinets", "Max Cabinets", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Maximum number of cabinets the frame is rated for."},
    {"wll", "Working Load Limit", Ty::Float, Sh::Single, Qk::Weight, F::Uneditable, nullptr, nullptr, nullptr,
     "Rated working load limit of the frame."},
    {"safetyFactor", "Safety Factor", Ty::Float, Sh::Single, Qk::Ratio, F::Uneditable, nullptr, nullptr, nullptr,
     "Design safety factor the ratings assume (e.g. 7 for 7:1)."},
    {"stackTiltMin", "Stack Tilt Min", Ty::Float, Sh::Single, Qk::Angle, F::Uneditable, nullptr, nullptr, nullptr,
     "Lowest tilt when used as a ground-stack base."},
    {"stackTiltMax", "Stack Tilt Max", Ty::Float, Sh::Single, Qk::Angle, F::Uneditable, nullptr, nullptr, nullptr,
     "Highest tilt when used as a ground-stack base."},
};

constexpr LeafRow kArrayIdentity[] = {
    {"arrayName", "Array Name", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Name of this array (e.g. \"Left Main\")."},
    {"positionName", "Position Name", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Name of the hanging position."},
    {"predictionFile", "Prediction File", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Prediction-software project this array was designed in."},
    {"hungObjects", "Hung Objects", Ty::Ref, Sh::List, Qk::None, 0, nullptr, nullptr, "Riggable Object",
     "Objects rigged onto this array."},
};

constexpr LeafRow kArrayCabinets[] = {
    {"cabinet", "Cabinet", Ty::Ref, Sh::Single, Qk::None, F::NotInEditor, nullptr, nullptr, "Speaker",
     "The cabinet asset at this position."},
    {"splayAngle", "Splay Angle", Ty::Float, Sh::Single, Qk::Angle, F::NotInEditor, nullptr, nullptr, nullptr,
     "Angle to the cabinet above; one of the cabinet's Allowed Splay Angles. Ignored on the top cabinet."},
    {"reversed", "Reversed", Ty::Bool, Sh::Single, Qk::None, F::NotInEditor, nullptr, nullptr, nullptr,
     "True = the cabinet faces the rear (cardioid sub arrays)."},
    {"preset", "Preset", Ty::Text, Sh::Single, Qk::None, F::Uneditable|F::NotInEditor, nullptr, nullptr, nullptr,
     "DSP preset for this cabinet or zone."},
    {"amp", "Amplifier", Ty::Text, Sh::Single, Qk::None, F::NotInEditor, nullptr, nullptr, nullptr,
     "Amplifier feeding this cabinet (text ID until amplifiers are equipment objects). Passive cabinets."},
    {"ampChannels", "Amp Channels", Ty::Int, Sh::List, Qk::Count, F::NotInEditor, nullptr, nullptr, nullptr,
     "Amplifier channel(s) driving this cabinet. Passive cabinets."},
    {"feed", "Feed", Ty::Text, Sh::Choice, Qk::None, F::NotInEditor, "Home run|Linked from box above", nullptr, nullptr,
     "Whether this cabinet is fed directly or linked from the box above."},
    {"circuit", "Circuit", Ty::Text, Sh::Single, Qk::None, F::NotInEditor, nullptr, nullptr, nullptr,
     "Power circuit feeding this cabinet. Active cabinets."},
};

constexpr LeafRow kArrayLayout[] = {
    {"deployment", "Deployment", Ty::Text, Sh::Choice, Qk::None, 0, "Flown|Stacked", nullptr, nullptr,
     "Flown from the frame, or ground-stacked on it."},
    {"topAngle", "Top Angle", Ty::Float, Sh::Single, Qk::Angle, 0, nullptr, nullptr, nullptr,
     "Site angle of the frame and top cabinet (positive = aimed down)."},
    {"frame", "Frame", Ty::Ref, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, "Speaker Frame",
     "Flybar / bumper / grid the array hangs from or stacks on."},
    {"pickMode", "Pick Mode", Ty::Text, Sh::Choice, Qk::None, F::Uneditable, "Single point|Two point", nullptr, nullptr,
     "Suspended from one pick point or two."},
    {"frontPickHole", "Front Pick Hole", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Frame pick hole used for the front (or single) pick."},
    {"rearPickHole", "Rear Pick Hole", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Frame pick hole used for the rear pick (two-point only)."},
    {"riggingMode", "Rigging Mode", Ty::Text, Sh::Choice, Qk::None, F::Uneditable, "Tension|Compression", nullptr, nullptr,
     "Whether the rear rigging links run in tension or compression."},
    {"pullback", "Pullback", Ty::Text, Sh::Choice, Qk::None, F::Uneditable, "None|Rear motor|Extension bar|Bottom pullback frame", nullptr, nullptr,
     "How extra down-tilt is applied."},
};

constexpr LeafRow kArrayLoads[] = {
    {"cabinetCount", "Cabinet Count", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Number of cabinets."},
    {"totalWeight", "Total Weight", Ty::Float, Sh::Single, Qk::Weight, F::ReadOnly, nullptr, nullptr, nullptr,
     "Derived: cabinets + frame + hung objects."},
    {"frontPickLoad", "Front Pick Load", Ty::Float, Sh::Single, Qk::Weight, F::ReadOnly, nullptr, nullptr, nullptr,
     "Derived: load on the front (or single) pick."},
    {"rearPickLoad", "Rear Pick Load", Ty::Float, Sh::Single, Qk::Weight, F::ReadOnly, nullptr, nullptr, nullptr,
     "Derived: load on the rear pick."},
};

constexpr LeafRow kArray[] = {
    {"manufacturer", "Manufacturer", Ty::Text, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "Cabinet manufacturer."},
    {"cabinetModel", "Cabinet Model", Ty::Text, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "Model of the cabinets in the array."},
    {"splayAngles", "Splay Angles (°)", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Inter-cabinet splay in degrees, one per gap, comma separated (e.g. \"0, 1, 2, 5\"). Missing gaps repeat the last value."},
    {"cabinetWeight", "Cabinet Weight", Ty::Float, Sh::Single, Qk::Weight, F::Hidden, nullptr, nullptr, nullptr,
     "Weight of one cabinet."},
};

constexpr LeafRow kFlybar[] = {
    {"flybarModel", "Flybar Model", Ty::Text, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "Flybar / bumper the array hangs from (empty = none)."},
    {"flybarWidth", "Flybar Width", Ty::Float, Sh::Single, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Flybar width."},
    {"flybarHeight", "Flybar Height", Ty::Float, Sh::Single, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Flybar height."},
    {"flybarDepth", "Flybar Depth", Ty::Float, Sh::Single, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Flybar depth, front to rear."},
    {"flybarWeight", "Flybar Weight", Ty::Float, Sh::Single, Qk::Weight, F::Hidden, nullptr, nullptr, nullptr,
     "Weight of the flybar."},
};

constexpr LeafRow kCable[] = {
    {"cableType", "Cable Type", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Cable designation."},
    {"length", "Length", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Run length (computed from the route)."},
    {"route", "Route", Ty::Vector, Sh::List, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Ordered waypoints of the cable route."},
    {"startObject", "Start", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Object the run starts at."},
    {"endObject", "End", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Object the run ends at."},
    {"signalType", "Signal Type", Ty::Text, Sh::Choice, Qk::None, 0, "Analog|AES|Network|Power", nullptr, nullptr,
     "What the cable carries."},
    {"connector", "Connector", Ty::Text, Sh::Choice, Qk::None, 0, "XLR|NL4|NL8|RJ45|powerCON", nullptr, nullptr,
     "End connector type."},
    {"gauge", "Gauge", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Conductor gauge."},
};

constexpr LeafRow kDeck[] = {
    {"width", "Width", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Deck width."},
    {"depth", "Depth", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Deck depth."},
    {"height", "Height", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Height of the deck top above the floor."},
    {"system", "Manufacturer / System", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Decking system (Steeldeck / Litedeck / …)."},
    {"skirted", "Skirted", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "True = the deck edge is skirted."},
};

constexpr LeafRow kLegs[] = {
    {"legHeight", "Leg Height", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Height of the deck legs."},
};

constexpr LeafRow kPlug[] = {
    {"footprint", "Footprint", Ty::Text, Sh::Single, Qk::None, F::NotInEditor, nullptr, nullptr, nullptr,
     "Top-surface outline, local-space polygon JSON."},
    {"height", "Height", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Top surface height above the floor."},
    {"legs", "Legs", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Fit legs under the deck."},
    {"legSpacing", "Leg Spacing", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Maximum spacing between legs."},
    {"facade", "Facade (All Sides)", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Close every side with a facade / skirt."},
};

constexpr LeafRow kRailings[] = {
    {"railingFront", "Railing — Front", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Railing along the front edge(s)."},
    {"railingBack", "Railing — Back", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Railing along the back edge(s)."},
    {"railingLeft", "Railing — Left", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Railing along the left edge(s)."},
    {"railingRight", "Railing — Right", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Railing along the right edge(s)."},
    {"railingHeight", "Railing Height", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Railing height above the deck."},
};

constexpr LeafRow kStageFinish[] = {
    {"surfaceFinish", "Surface Finish", Ty::Text, Sh::Choice, Qk::None, 0, "Plywood|Hardwood|Anti-slip|Carpet|Painted", nullptr, nullptr,
     "Top surface finish."},
    {"finishColour", "Finish Colour", Ty::Colour, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Surface colour."},
};

constexpr LeafRow kRamp[] = {
    {"rise", "Rise", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Vertical rise of the ramp."},
    {"run", "Run / Length", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Horizontal run of the ramp."},
    {"gradient", "Gradient", Ty::Float, Sh::Single, Qk::Ratio, 0, nullptr, nullptr, nullptr,
     "Slope as rise:run (e.g. 1:12)."},
    {"width", "Width", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Clear ramp width."},
    {"topDeck", "Top Deck", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, "Stage Deck",
     "Deck the ramp meets at the top."},
    {"accessible", "Accessible / Compliant", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Meets accessibility gradient requirements."},
    {"loadRating", "Load Rating", Ty::Float, Sh::Single, Qk::Weight, 0, nullptr, nullptr, nullptr,
     "Distributed load rating."},
};

constexpr LeafRow kRampHandrail[] = {
    {"handrail", "Handrail", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "True = handrail fitted."},
    {"handrailSide", "Handrail Side", Ty::Text, Sh::Choice, Qk::None, 0, "Left|Right|Both|None", nullptr, nullptr,
     "Which side(s) carry a handrail."},
};

constexpr LeafRow kRampFinish[] = {
    {"surfaceFinish", "Surface Finish", Ty::Text, Sh::Choice, Qk::None, 0, "Anti-slip|Plywood|Carpet|Painted", nullptr, nullptr,
     "Top surface finish."},
    {"finishColour", "Finish Colour", Ty::Colour, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Surface colour."},
};

constexpr LeafRow kSteps[] = {
    {"rise", "Total Rise", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Total vertical rise of the flight."},
    {"run", "Total Run", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Total horizontal run of the flight."},
    {"riserHeight", "Riser Height", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Height of a single riser."},
    {"going", "Going / Tread Depth", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Depth of a single tread."},
    {"stepCount", "Step Count", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Number of steps (derived)."},
    {"width", "Width", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Clear width of the steps."},
    {"connectedDeck", "Connected Deck", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, "Stage Deck",
     "Deck the steps connect to."},
    {"loadRating", "Load Rating", Ty::Float, Sh::Single, Qk::Weight, 0, nullptr, nullptr, nullptr,
     "Distributed load rating."},
};

constexpr LeafRow kStepsHandrail[] = {
    {"handrail", "Handrail", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "True = handrail fitted."},
    {"handrailSide", "Handrail Side", Ty::Text, Sh::Choice, Qk::None, 0, "Left|Right|Both|None", nullptr, nullptr,
     "Which side(s) carry a handrail."},
};

constexpr LeafRow kStepsFinish[] = {
    {"surfaceFinish", "Surface Finish", Ty::Text, Sh::Choice, Qk::None, 0, "Anti-slip|Plywood|Carpet|Painted", nullptr, nullptr,
     "Tread surface finish."},
    {"finishColour", "Finish Colour", Ty::Colour, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Surface colour."},
};

constexpr LeafRow kGoods[] = {
    {"goodsType", "Type", Ty::Text, Sh::Choice, Qk::None, 0, "Drape|Leg|Border|Backdrop|Cyclorama|Scrim|Traveller", nullptr, nullptr,
     "Kind of soft good."},
    {"width", "Width", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Finished width (across)."},
    {"height", "Height / Drop", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Finished drop (top to bottom)."},
    {"fullness", "Fullness", Ty::Float, Sh::Single, Qk::Ratio, 0, nullptr, nullptr, nullptr,
     "Gather ratio (e.g. 50% = 1.5× flat)."},
    {"material", "Material", Ty::Text, Sh::Choice, Qk::None, 0, "Wool serge|Velour|Molton|Gauze|Muslin|Canvas", nullptr, nullptr,
     "Fabric."},
    {"colour", "Colour", Ty::Colour, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Fabric colour (typically black)."},
    {"flameRating", "Flame Rating", Ty::Text, Sh::Choice, Qk::None, 0, "Inherently FR|Durably FR|Non-FR", nullptr, nullptr,
     "Fire-retardancy rating."},
    {"opacity", "Opacity", Ty::Text, Sh::Choice, Qk::None, 0, "Opaque|Semi-transparent|Sheer", nullptr, nullptr,
     "Light transmission."},
    {"headingType", "Heading / Rigging", Ty::Text, Sh::Choice, Qk::None, 0, "Webbing & ties|Tab tie|Pipe pocket|Grommet|Velcro", nullptr, nullptr,
     "Top fixing method."},
    {"pleated", "Pleated", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "True = permanently pleated."},
};

constexpr LeafRow kLayout[] = {
    {"rowCount", "Row Count", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Number of rows."},
    {"seatsPerRow", "Seats Per Row", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Seats in each row."},
    {"seatCount", "Total Seat Count", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Total seats (derived)."},
    {"rowSpacing", "Row Spacing", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Front-to-front row pitch."},
    {"seatSpacing", "Seat Spacing", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Centre-to-centre seat pitch."},
    {"seatWidth", "Seat Width", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Width of a single seat."},
    {"rake", "Rake / Slope", Ty::Float, Sh::Single, Qk::Ratio, 0, nullptr, nullptr, nullptr,
     "Floor rake for sightlines."},
    {"curved", "Curved Layout", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "True = curved rows."},
    {"curveRadius", "Curve Radius", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Row curve radius (when curved)."},
    {"staggered", "Staggered", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "True = rows staggered for sightlines."},
};

constexpr LeafRow kMeta[] = {
    {"seatType", "Seat Type", Ty::Text, Sh::Choice, Qk::None, 0, "Chair|Bench|Fixed seat|Tiered", nullptr, nullptr,
     "Seating type."},
    {"sectionLabel", "Section Label", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Name/label of the seating block."},
};

constexpr LeafRow kAisle[] = {
    {"width", "Aisle Width", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Clear width of the aisle."},
    {"parentSection", "Seating Section", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, "Seating Section",
     "The section this aisle runs through."},
    {"position", "Position / Offset", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Offset of the aisle within the section."},
    {"orientation", "Orientation", Ty::Text, Sh::Choice, Qk::None, 0, "Longitudinal|Cross|Radial", nullptr, nullptr,
     "Aisle direction."},
    {"aisleType", "Aisle Type", Ty::Text, Sh::Choice, Qk::None, 0, "Egress|Accessibility|Cross-aisle", nullptr, nullptr,
     "Function of the aisle."},
    {"egressCompliant", "Egress Compliant", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Meets egress-width requirements."},
    {"accessible", "Accessible", Ty::Bool, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Wheelchair accessible."},
};

constexpr LeafRow kLedPanelImage[] = {
    {"pixelPitch", "Pixel Pitch", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Centre-to-centre distance between pixels."},
    {"pixelsW", "Pixels W", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Horizontal pixels on one tile."},
    {"pixelsH", "Pixels H", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Vertical pixels on one tile."},
    {"brightness", "Brightness", Ty::Float, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, nullptr,
     "Peak brightness (nits / cd/m²)."},
    {"viewingAngleH", "Viewing Angle H", Ty::Float, Sh::Single, Qk::Angle, F::Uneditable, nullptr, nullptr, nullptr,
     "Horizontal viewing angle."},
    {"viewingAngleV", "Viewing Angle V", Ty::Float, Sh::Single, Qk::Angle, F::Uneditable, nullptr, nullptr, nullptr,
     "Vertical viewing angle."},
    {"refreshRate", "Refresh Rate", Ty::Float, Sh::Single, Qk::Frequency, F::Uneditable, nullptr, nullptr, nullptr,
     "LED refresh rate."},
};

constexpr LeafRow kLedPanelPower[] = {
    {"wattageMax", "Wattage (Max)", Ty::Float, Sh::Single, Qk::Power, F::Uneditable, nullptr, nullptr, nullptr,
     "Maximum power draw per tile."},
    {"wattageAvg", "Wattage (Average)", Ty::Float, Sh::Single, Qk::Power, F::Uneditable, nullptr, nullptr, nullptr,
     "Average power draw per tile."},
};

constexpr LeafRow kLedPanelRigging[] = {
    {"maxHang", "Max Hung", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Maximum tiles hung in one column."},
    {"maxStack", "Max Stacked", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Maximum tiles ground-stacked in one column."},
    {"ipRating", "IP Rating", Ty::Text, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, nullptr,
     "Ingress protection rating (e.g. IP65 for outdoor)."},
};

constexpr LeafRow kLedPanelCurve[] = {
    {"allowedCurveAngles", "Allowed Curve Angles", Ty::Float, Sh::List, Qk::Angle, F::Uneditable, nullptr, nullptr, nullptr,
     "Curve-lock steps between columns, in degrees; positive = concave, negative = convex (e.g. -10 ... 15). The wall editor only offers these."},
};

constexpr LeafRow kScreenIdentity[] = {
    {"screenName", "Name", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Name of this screen (e.g. \"USL IMAG\")."},
    {"screenId", "Screen ID", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Screen ID used in paperwork."},
};

constexpr LeafRow kLedLayout[] = {
    {"panel", "Panel", Ty::Ref, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, "LED Panel",
     "The tile the wall is built from."},
    {"panelCountH", "Panels Across", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Number of columns."},
    {"panelCountV", "Panels High", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Number of rows."},
    {"topRowPanel", "Top Row Panel", Ty::Ref, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, "LED Panel",
     "Optional different tile for the top row (e.g. half panels); empty = Panel."},
    {"bottomRowPanel", "Bottom Row Panel", Ty::Ref, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, "LED Panel",
     "Optional different tile for the bottom row; empty = Panel."},
    {"columnAngles", "Column Angles", Ty::Float, Sh::List, Qk::Angle, F::Uneditable, nullptr, nullptr, nullptr,
     "Angle between adjacent columns, one per gap (positive = concave); missing gaps repeat the last value. Each must be one of the panel's Allowed Curve Angles, so a curve needs a Curved LED Panel. Empty = flat."},
    {"deployment", "Deployment", Ty::Text, Sh::Choice, Qk::None, F::Uneditable, "Flown|Ground-stacked", nullptr, nullptr,
     "Hung from hanging bars or stacked on ground support; checked against the panel's Max Hung / Max Stacked."},
    {"shape", "Shape", Ty::Text, Sh::Choice, Qk::None, F::Uneditable, "Flat|Curved", "Flat", nullptr,
     "Wall shape. The plan view is derived from it."},
    {"panelModel", "Tile Model", Ty::Text, Sh::Single, Qk::None, F::Hidden, nullptr, nullptr, nullptr,
     "LED tile product model."},
    {"panelWidth", "Panel Width", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Width of a single tile."},
    {"panelHeight", "Panel Height", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Height of a single tile."},
    {"panelDepth", "Panel Depth", Ty::Float, Sh::Single, Qk::Length, F::Hidden, nullptr, nullptr, nullptr,
     "Depth (thickness) of a single tile."},
    {"panelWeight", "Panel Weight", Ty::Float, Sh::Single, Qk::Weight, F::Hidden, nullptr, nullptr, nullptr,
     "Weight of a single tile."},
    {"pixelPitch", "Pixel Pitch", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Centre-to-centre distance between pixels."},
};

constexpr LeafRow kLedTotals[] = {
    {"physicalWidth", "Width", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Overall active width of the wall."},
    {"physicalHeight", "Height", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Overall active height of the wall."},
    {"curveRadius", "Curve Radius", Ty::Float, Sh::Single, Qk::Length, F::Uneditable, nullptr, nullptr, nullptr,
     "Radius of a curved wall (centre-to-surface); ignored when Flat."},
    {"resolutionW", "Resolution W (px)", Ty::Int, Sh::Single, Qk::Count, F::Uneditable|F::ReadOnly, nullptr, nullptr, nullptr,
     "Derived: total horizontal pixels."},
    {"resolutionH", "Resolution H (px)", Ty::Int, Sh::Single, Qk::Count, F::Uneditable|F::ReadOnly, nullptr, nullptr, nullptr,
     "Derived: total vertical pixels."},
    {"totalWeight", "Total Weight", Ty::Float, Sh::Single, Qk::Weight, F::Uneditable|F::ReadOnly, nullptr, nullptr, nullptr,
     "Derived: all tiles."},
    {"totalWattageMax", "Total Wattage (Max)", Ty::Float, Sh::Single, Qk::Power, F::Uneditable|F::ReadOnly, nullptr, nullptr, nullptr,
     "Derived: all tiles."},
    {"totalWattageAvg", "Total Wattage (Average)", Ty::Float, Sh::Single, Qk::Power, F::Uneditable|F::ReadOnly, nullptr, nullptr, nullptr,
     "Derived: all tiles."},
};

constexpr LeafRow kLedPatch[] = {
    {"processor", "Processor", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Processor driving the wall (text until processors are equipment objects)."},
    {"canvasX", "Canvas X", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Wall's left edge on the processor canvas, in pixels."},
    {"canvasY", "Canvas Y", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Wall's top edge on the processor canvas, in pixels."},
    {"dataStartCorner", "Data Start Corner", Ty::Text, Sh::Choice, Qk::None, 0, "Top left|Top right|Bottom left|Bottom right", nullptr, nullptr,
     "Panel where the first data chain starts."},
    {"dataDirection", "Data Direction", Ty::Text, Sh::Choice, Qk::None, 0, "Rows|Columns", nullptr, nullptr,
     "Whether chains run along rows or columns."},
    {"dataPattern", "Data Pattern", Ty::Text, Sh::Choice, Qk::None, 0, "Snake|Raster", nullptr, nullptr,
     "Snake = alternate direction each line; Raster = every line the same way."},
    {"panelsPerChain", "Panels per Chain", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Panels on one processor output before the next output starts."},
    {"firstOutput", "First Output", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Processor output number of the first chain."},
    {"panelsPerCircuit", "Panels per Circuit", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Panels on one power circuit, following the data order."},
    {"firstCircuit", "First Circuit", Ty::Int, Sh::Single, Qk::Count, 0, nullptr, nullptr, nullptr,
     "Circuit number of the first group of panels."},
};

constexpr LeafRow kLedPanelOverrides[] = {
    {"column", "Column", Ty::Int, Sh::Single, Qk::Count, F::NotInEditor, nullptr, nullptr, nullptr,
     "Panel column (1 = left)."},
    {"row", "Row", Ty::Int, Sh::Single, Qk::Count, F::NotInEditor, nullptr, nullptr, nullptr,
     "Panel row (1 = top)."},
    {"output", "Output", Ty::Int, Sh::Single, Qk::Count, F::NotInEditor, nullptr, nullptr, nullptr,
     "Processor output for this panel."},
    {"chainPosition", "Chain Position", Ty::Int, Sh::Single, Qk::Count, F::NotInEditor, nullptr, nullptr, nullptr,
     "Position of this panel on its chain."},
    {"circuit", "Circuit", Ty::Int, Sh::Single, Qk::Count, F::NotInEditor, nullptr, nullptr, nullptr,
     "Power circuit for this panel."},
};

constexpr LeafRow kOptics[] = {
    {"lens", "Lens", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Fitted lens designation."},
    {"throwRatio", "Throw Ratio", Ty::Float, Sh::Single, Qk::Ratio, 0, nullptr, nullptr, nullptr,
     "Throw distance ÷ image width."},
    {"throwDistance", "Throw Distance", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Distance from projector to screen."},
    {"lumens", "Brightness", Ty::Float, Sh::Single, Qk::None, F::Uneditable, nullptr, nullptr, nullptr,
     "Light output in lumens."},
};

constexpr LeafRow kImage[] = {
    {"coverageWidth", "Coverage Width", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Projected image width at the target."},
    {"coverageHeight", "Coverage Height", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Projected image height at the target."},
    {"resolutionW", "Resolution W (px)", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Native horizontal resolution."},
    {"resolutionH", "Resolution H (px)", Ty::Int, Sh::Single, Qk::Count, F::Uneditable, nullptr, nullptr, nullptr,
     "Native vertical resolution."},
    {"targetScreen", "Target Screen", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, "Video Screen",
     "Screen the projector is aimed at."},
};

constexpr LeafRow kScreen[] = {
    {"width", "Width", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Screen active width."},
    {"height", "Height", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Screen active height."},
    {"aspectRatio", "Aspect Ratio", Ty::Text, Sh::Choice, Qk::None, 0, "4:3|16:9|16:10|21:9", nullptr, nullptr,
     "Image aspect ratio."},
    {"diagonal", "Diagonal", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Diagonal measurement (derivable)."},
    {"gain", "Screen Gain", Ty::Float, Sh::Single, Qk::Ratio, 0, nullptr, nullptr, nullptr,
     "Reflective gain of the surface."},
    {"surfaceType", "Surface Type", Ty::Text, Sh::Choice, Qk::None, 0, "Front|Rear", nullptr, nullptr,
     "Projection surface type."},
};

constexpr LeafRow kCamera[] = {
    {"cameraType", "Camera Type", Ty::Text, Sh::Choice, Qk::None, F::Hidden, "Broadcast|IMAG|PTZ|Locked-off", nullptr, nullptr,
     "Camera role."},
    {"fieldOfView", "Field of View", Ty::Float, Sh::Single, Qk::Angle, 0, nullptr, nullptr, nullptr,
     "Horizontal field of view."},
    {"position", "Position", Ty::Vector, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "World position of the camera."},
    {"lens", "Lens", Ty::Text, Sh::Single, Qk::None, 0, nullptr, nullptr, nullptr,
     "Fitted lens."},
    {"focalLength", "Focal Length", Ty::Float, Sh::Single, Qk::Length, 0, nullptr, nullptr, nullptr,
     "Lens focal length (mm)."},
    {"sensorSize", "Sensor Size", Ty::Text, Sh::Choice, Qk::None, F::Hidden, "2/3\"|S35|Full-frame", nullptr, nullptr,
     "Imager size."},
    {"targetScreen", "IMAG Target", Ty::Ref, Sh::Single, Qk::None, 0, nullptr, nullptr, "Video Screen",
     "Screen the camera feeds (IMAG)."},
};

constexpr GroupRow kGroups[] = {
    {"identity", "identity", "Identity", "", 0, kIdentity},
    {"dmxAddress", "dmxAddress", "DMX Address", "DMX patch slot of this fixture; set it in the DMX Patch panel.", 0, kDmxAddress},
    {"riggablePosition", "riggablePosition", "Riggable Position", "A hanging position that IS a collection of riggable objects.", 0, kRiggablePosition},
    {"productIdentity", "productIdentity", "Product", "Manufacturer / series / model of a catalogue item.", 0, kProductIdentity},
    {"device", "device", "Device", "", 0, kDevice},
    {"patch", "patch", "Patch", "", 0, kPatch},
    {"power", "power", "Power", "Mains power draw + connectors.", 0, kPower},
    {"mass", "mass", "Mass", "", 0, kMass},
    {"trussProduct", "trussProduct", "Truss System", "Connection system, compatible ranges and part number of a truss product.", 0, kTrussProduct},
    {"trussFinish", "trussFinish", "Finish", "Finish variant and wrap of a truss piece.", 0, kTrussFinish},
    {"trussSection", "trussSection", "Cross Section", "Generated cross-section geometry.", G::AllHidden, kTrussSection},
    {"bracing", "bracing", "Bracing", "Generated lacing between the chords.", G::AllHidden, kBracing},
    {"cabinet", "cabinet", "Cabinet", "", 0, kCabinet},
    {"dimensions", "dimensions", "Dimensions", "", 0, kDimensions},
    {"physicalData", "physicalData", "Physical Data", "", G::AllUneditable, kPhysicalData},
    {"fixture", "fixture", "Fixture", "", 0, kFixture},
    {"purpose", "purpose", "Purpose", "", 0, kPurpose},
    {"ldPatch", "patch", "Patch", "", 0, kLdPatch},
    {"beam", "beam", "Beam", "", 0, kBeam},
    {"circuit", "circuit", "Circuit", "", 0, kCircuit},
    {"ldPower", "power", "Power", "Mains power draw + connectors.", 0, kLdPower},
    {"ldMass", "mass", "Mass", "", 0, kLdMass},
    {"mounting", "mounting", "Mounting", "", G::NotInEditor, kMounting},
    {"accessory", "accessory", "Accessory", "", 0, kAccessory},
    {"pipe", "pipe", "Pipe", "", 0, kPipe},
    {"ladder", "ladder", "Ladder", "", 0, kLadder},
    {"definition", "definition", "Definition", "", 0, kDefinition},
    {"straightTruss", "truss", "Truss", "", 0, kStraightTruss},
    {"cornerTruss", "truss", "Truss", "", 0, kCornerTruss},
    {"circularTruss", "truss", "Truss", "", 0, kCircularTruss},
    {"hingeTruss", "truss", "Truss", "", 0, kHingeTruss},
    {"accessoryFinish", "accessoryFinish", "Finish", "Finish variant of a truss accessory.", 0, kAccessoryFinish},
    {"trussAccessory", "trussAccessory", "Accessory", "", 0, kTrussAccessory},
    {"crossSection", "crossSection", "Cross Section", "", 0, kCrossSection},
    {"hoist", "hoist", "Hoist", "", 0, kHoist},
    {"origin", "origin", "Origin", "", 0, kOrigin},
    {"point", "point", "Rigging Point", "", 0, kPoint},
    {"connection", "connection", "Connection", "", 0, kConnection},
    {"drop", "drop", "Drop", "", 0, kDrop},
    {"speakerCabinet", "speakerCabinet", "Cabinet Rigging", "", G::AllUneditable, kSpeakerCabinet},
    {"acoustic", "acoustic", "Acoustic", "", G::AllUneditable, kAcoustic},
    {"speakerDeployment", "speakerDeployment", "Deployment", "", 0, kSpeakerDeployment},
    {"speakerPassive", "speakerPassive", "Passive", "", G::AllUneditable, kSpeakerPassive},
    {"speakerAmpPatch", "speakerAmpPatch", "Amp Patch", "", 0, kSpeakerAmpPatch},
    {"speakerAmplifier", "speakerAmplifier", "Onboard Amplifier", "", G::AllUneditable, kSpeakerAmplifier},
    {"speakerPowerPatch", "speakerPowerPatch", "Power Patch", "", 0, kSpeakerPowerPatch},
    {"speakerFrame", "speakerFrame", "Frame", "", G::AllUneditable, kSpeakerFrame},
    {"arrayIdentity", "arrayIdentity", "Array", "", 0, kArrayIdentity},
    {"arrayCabinets", "arrayCabinets", "Cabinets", "Ordered top to bottom. One entry per cabinet; per-instance fields are stored by entry position.", G::ListShape | G::LeavesOutOfEditor, kArrayCabinets},
    {"arrayLayout", "arrayLayout", "Layout", "", 0, kArrayLayout},
    {"arrayLoads", "arrayLoads", "Loads", "", 0, kArrayLoads},
    {"array", "array", "Array Cabinet", "", 0, kArray},
    {"flybar", "flybar", "Flybar", "", G::AllHidden, kFlybar},
    {"cable", "cable", "Cable", "", 0, kCable},
    {"deck", "deck", "Deck", "", 0, kDeck},
    {"legs", "legs", "Legs", "", 0, kLegs},
    {"plug", "plug", "Stage", "", 0, kPlug},
    {"railings", "railings", "Railings", "", 0, kRailings},
    {"stageFinish", "finish", "Finish", "", 0, kStageFinish},
    {"ramp", "ramp", "Ramp", "", 0, kRamp},
    {"rampHandrail", "handrail", "Handrail", "", 0, kRampHandrail},
    {"rampFinish", "finish", "Finish", "", 0, kRampFinish},
    {"steps", "steps", "Steps", "", 0, kSteps},
    {"stepsHandrail", "handrail", "Handrail", "", 0, kStepsHandrail},
    {"stepsFinish", "finish", "Finish", "", 0, kStepsFinish},
    {"goods", "goods", "Soft Goods", "", 0, kGoods},
    {"layout", "layout", "Layout", "", 0, kLayout},
    {"meta", "meta", "Meta", "", 0, kMeta},
    {"aisle", "aisle", "Aisle", "", 0, kAisle},
    {"ledPanelImage", "ledPanelImage", "Image", "", G::AllUneditable, kLedPanelImage},
    {"ledPanelPower", "ledPanelPower", "Power", "", G::AllUneditable, kLedPanelPower},
    {"ledPanelRigging", "ledPanelRigging", "Rigging", "", G::AllUneditable, kLedPanelRigging},
    {"ledPanelCurve", "ledPanelCurve", "Curve", "", G::AllUneditable, kLedPanelCurve},
    {"screenIdentity", "screenIdentity", "Screen", "", 0, kScreenIdentity},
    {"ledLayout", "ledLayout", "Layout", "", G::AllUneditable, kLedLayout},
    {"ledTotals", "ledTotals", "Totals", "", G::AllUneditable, kLedTotals},
    {"ledPatch", "ledPatch", "Patch", "Rule-based data and power plan; Panel Overrides change single panels.", 0, kLedPatch},
    {"ledPanelOverrides", "ledPanelOverrides", "Panel Overrides", "Per-panel exceptions to the patch rule; empty fields follow the rule.", G::ListShape | G::LeavesOutOfEditor, kLedPanelOverrides},
    {"optics", "optics", "Optics", "", 0, kOptics},
    {"image", "image", "Image", "", 0, kImage},
    {"screen", "screen", "Screen", "", 0, kScreen},
    {"camera", "camera", "Camera", "", 0, kCamera},
};

constexpr TypeRow kTypes[] = {
    {"Lighting Device", "",
     "A lighting fixture / instrument — the headline lighting type.",
     "identity fixture purpose ldPatch beam circuit ldPower ldMass mounting mvr"},
    {"Lighting Accessory", "",
     "An accessory fitted to a lighting device (base type; each accessory family - Clamp, Bracket, Gel, ... - is a child type, created on first use).",
     "identity accessory"},
    {"Lighting Position (Pipe)", "",
     "A hanging pipe / batten that fixtures attach to.",
     "riggablePosition productIdentity pipe"},
    {"Lighting Position (Ladder)", "",
     "A vertical multi-height hanging position (a lighting ladder).",
     "riggablePosition ladder"},
    {"GDTF Fixture Definition", "",
     "A referenced GDTF fixture-definition record (spec data, not placed geometry).",
     "definition"},
    {"Focus Point", "",
     "A point in space that lighting fixtures are focused on (MVR focus point).",
     "mvr"},
    {"Effect", "",
     "A non-light effect device driven over DMX — hazer / fogger, pyro / flame, CO2, fountain or confetti. Populated from a GDTF that is not a Lighting Device.",
     "identity device patch power mass"},
    {"Laser", "",
     "A laser projector or laser effect driven over DMX. Populated from a GDTF that is not a Lighting Device.",
     "identity device patch power mass"},
    {"Power/Data Device", "",
     "A power-distribution, data or driver device — power/data box, driver, splitter, gateway or dimmer pack.",
     "identity device patch power mass"},
    {"Control Device", "",
     "A control device — pixel controller, tracking system, console, media server or show-control software.",
     "identity device patch power mass"},
    {"Misc Device", "",
     "A DMX-driven device that fits no other kind — motorised pan unit, moving mirror or moving display panel.",
     "identity device patch power mass"},
    {"Accessory", "",
     "An item that attaches to another, usually larger, item — gel frame, bracket, clamp, adaptor or a follow-spot camera. No beam, no DMX.",
     "identity mass"},
    {"Straight Truss", "",
     "A straight truss segment.",
     "riggablePosition productIdentity trussProduct trussFinish trussSection bracing straightTruss mvr"},
    {"Truss Corner", "",
     "A corner / junction truss piece: 2- to 6-way corners, T, cross and box corner blocks.",
     "riggablePosition productIdentity trussProduct trussFinish trussSection bracing cornerTruss mvr"},
    {"Circular Truss", "",
     "A curved / circular truss arc.",
     "riggablePosition productIdentity trussProduct trussFinish trussSection bracing circularTruss mvr"},
    {"Truss Hinge", "",
     "A hinged truss piece: two halves turning about a pin.",
     "riggablePosition productIdentity trussProduct trussFinish trussSection bracing hingeTruss mvr"},
    {"Truss Accessory", "",
     "A part that joins truss: base plate, sleeve block, gate, adapter, coupler, spacer, pin, hinge part or dolly.",
     "riggablePosition productIdentity trussProduct accessoryFinish trussSection trussAccessory mvr"},
    {"Truss Cross-Section", "",
     "A reusable truss 'type' record shared by all truss geometry.",
     "crossSection trussProduct"},
    {"Hoist", "",
     "A chain motor / winch that raises a load.",
     "identity !mass power hoist mvr"},
    {"Hoist Origin", "",
     "The datum from which a hoist's chain drop is measured.",
     "origin"},
    {"House Rigging Point", "",
     "A fixed venue point loads hang from.",
     "point"},
    {"Insert Connection", "",
     "A link between two rigging objects.",
     "connection"},
    {"Insert Drop", "",
     "A vertical drop between a rigging point and a load.",
     "drop"},
    {"Speaker", "",
     "A single loudspeaker cabinet. Base type for passive and active cabinets.",
     "identity !mass cabinet speakerCabinet acoustic speakerDeployment"},
    {"Speaker- Passive", "Speaker",
     "A passive cabinet driven by an external amplifier.",
     "speakerPassive speakerAmpPatch"},
    {"Speaker- Active", "Speaker",
     "A self-powered cabinet with an onboard amplifier.",
     "power speakerAmplifier speakerPowerPatch"},
    {"Speaker Frame", "",
     "A flybar, bumper or grid an array hangs from or stacks on.",
     "identity physicalData speakerFrame"},
    {"Speaker Array", "",
     "A line-array assembly: an ordered list of cabinets hung from or stacked on a frame.",
     "arrayIdentity arrayCabinets arrayLayout arrayLoads array cabinet flybar"},
    {"Cable Run", "",
     "A routed cable run (audio, data or power).",
     "cable"},
    {"LED Panel", "",
     "One LED tile. A mesh asset (push/pullable) an LED Screen is built from; half panels and see-through tiles are just other panel assets.",
     "identity physicalData ledPanelImage ledPanelPower ledPanelRigging"},
    {"Curved LED Panel", "LED Panel",
     "An LED tile whose curve locks allow an angle between columns.",
     "ledPanelCurve"},
    {"LED Screen", "",
     "An LED video wall: a grid of LED Panel assets.",
     "screenIdentity ledLayout ledTotals ledPatch ledPanelOverrides mvr"},
    {"Projector", "",
     "A video projector.",
     "!mass power optics image mvr"},
    {"Video Screen", "",
     "A projection / video display surface.",
     "screen mvr"},
    {"Camera", "",
     "A broadcast / IMAG camera.",
     "camera"},
    {"Stage Deck", "",
     "A staging platform / riser section.",
     "mass deck legs"},
    {"Custom Stage Piece", "",
     "A stage built from a closed 2D shape: its face is the top surface.",
     "plug railings stageFinish"},
    {"Stage Ramp", "",
     "A sloped accessible access ramp between levels.",
     "ramp rampHandrail rampFinish"},
    {"Stage Steps", "",
     "A staircase section connecting a deck to the floor.",
     "steps stepsHandrail stepsFinish"},
    {"Soft Goods", "",
     "A drape / leg / masking border (soft furnishing).",
     "mass goods"},
    {"Seating Section", "",
     "A block of audience seating.",
     "layout meta"},
    {"Seating Aisle", "",
     "An egress / accessibility gap through a seating section.",
     "aisle"},
};

// clang-format on

} // namespace

std::span<const GroupRow> groupRows()
{
    return kGroups;
}

std::span<const TypeRow> typeRows()
{
    return kTypes;
}

} // namespace Tavrin::SeedTables

#pragma once

namespace Tavrin {

class Document;
class RigMemberObject;

// Records a "clamp" connection ("Truss Connection") between a newly placed truss piece and each
// truss it crosses or runs alongside closely enough to be clamped to, once per pair: never to
// pipes, never to the pieces joined at its ends, never where any connection already joins the
// two. Runs inside its caller's transaction.
void createTrussOverlapConnections(RigMemberObject *member, Document *document);

} // namespace Tavrin

// The share of TOLERANCE the meshes' chord error takes.
#pragma once

// TOLERANCE is the whole depth the tool may reach into the exact part: a
// mesh made within this share of it holds every dropped point within that
// share, and CRE PATH's check of the straight moves between the points
// takes the rest. A MESH line gives the chord error itself.
constexpr double NSKVN_MESH_SHARE = 0.5;

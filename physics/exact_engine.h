// The exact engine: balls move in straight lines from event to event, and every event (two
// centres reaching 40 apart while approaching, a centre reaching a collision surface) is
// answered at its exact time.
//
// How it scales: each ball keeps its own time and its next event (its earliest contact with a
// neighbour, its earliest surface among those near its cell, its next cell crossing), and a
// queue orders the balls by that time, so an event moves and re-predicts only the balls it
// involves. A ball's neighbours are the balls in the 5 x 5 x 5 cells around its own: no other
// can touch it before one of them crosses into a new cell, so a prediction looks only through
// its list. The lists are kept in step by the crossings: the ball that crosses leaves the lists
// of the layer of cells that falls out of reach and joins those of the layer that comes within
// it, whose balls are its only new partners. A prediction with another ball is stamped with
// that ball's count of velocity changes; when it comes up and the count has moved on, it is
// stale and the ball looks again. Gravity adds the same velocity to every ball once a call: it
// leaves every pair's relative motion, and so every pair prediction, as it was, and only the
// surface and cell predictions are made again each call (an O(N) pass, like the drawing's).
//
// Between calls the engine keeps its state, but anyone may write the ball arrays and ballCount:
// at the start of each call it compares them with what it left, and takes a ball whose values
// differ as new (re-predicting it and staling predictions made against it). Switching from the
// classic step needs nothing more. The held ball (heldBall), which gravity leaves alone, is new
// on every call.
//
// Outside what the step promises (balls that start inside the room and apart), it behaves so:
// - Two overlapping balls collide only while they approach; the collision sends them apart, so
//   an overlap resolves. Overlapping balls jammed between surfaces can trade their momentum at
//   one moment until the call's budget ends the call.
// - Surfaces are one-way: a plane turns back only a centre on the room's side of it, a pillar
//   only one outside it (each up to 1e-8 beyond). A ball outside the room, or inside a pillar,
//   moves freely until it has come in, and is held from then on. Until then it meets balls like
//   any other, and a backstop 50 out behind each wall and the floor (one-way as well) turns it
//   back toward the room: a ball knocked away before it came in (ball 3 of the initial scene
//   starts 50 behind the back wall) stays within what a saved scene may hold. (One placed
//   further out still may come in, but nothing turns it back.)
// - A ball whose position or velocity is not finite takes no part: it stays where it is and
//   nothing meets it.
#pragma once

/// How many queue entries (events, cell crossings, stale predictions) one call may take. At
/// time steps up to 10 a backstop that balls which start apart never reach; above 10 a bound
/// on the cost of a call, which fast balls do reach. A call that reaches it ends with every
/// ball where the last entry taken left the scene: one time for all, the rest of the step
/// dropped.
long long exactCallBudget(int balls, double step);

/// One step of simulated time timeStep: the scene turns and gravity is added as in the classic
/// step (to every ball but heldBall, which is taken in afresh), then every event within the step
/// is answered at its time. Allocates nothing; no GL.
void advanceExact();

/// Bytes the engine keeps for each ball it can hold, on top of the scene's own arrays.
long long exactEngineBytesPerBall();

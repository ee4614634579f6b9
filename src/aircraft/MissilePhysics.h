// The six constants a guided missile flies by. Each missile keeps its own
// copy (its fuel counts down in it); the class-wide default starts with the
// built-in values and is what the physics dialog tunes and the test missile
// uses.
#pragma once

struct MissilePhysics {
    float Acceleration = 135.0f;  // thrust, grid units/s²
    float InitialFuel = 10.0f;    // burn time, seconds
    float VoxelLifespan = 3.25f;  // life of a trail ring, seconds
    float Gravity = 7.0f;         // fall after burn-out, grid units/s²
    float Friction = 0.0001f;     // quadratic drag coefficient
    float VoxelSpacing = 1.6f;    // travel that starts a new trail ring, grid units

    static MissilePhysics& GetDefault();
};

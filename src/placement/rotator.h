#pragma once
// Rotator: spins its object about all three axes, each Euler angle growing by 10° per second
// of scaled time; the world rotation is set to Euler(m_Angle, m_Angle, m_Angle) each frame.
// Main thread only.

#include "platform/engine/component.h"

namespace hw::placement {

class Rotator : public Behaviour {
public:
    static constexpr float kDegreesPerSecond = 10;

    float m_Angle = 0;  // degrees

    void update() override;
};

}  // namespace hw::placement

/*
 * Adds to one angle every frame and uses it for all three Euler axes.
 */
#include "placement/rotator.h"

#include "placement/register_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/reflection.h"

namespace hw::placement {

void registerRotator(io::Registry& registry) {
    io::registerComponent<Rotator>(registry, "Rotator");
}

void Rotator::update() {
    // Scaling by the frame time keeps the speed independent of frame rate: a 0.02 s frame adds 0.2
    // degrees.
    m_Angle += engine().time().deltaTime * kDegreesPerSecond;
    transform().setRotation(math::euler(m_Angle, m_Angle, m_Angle));
}

}  // namespace hw::placement

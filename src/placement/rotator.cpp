#include "placement/rotator.h"

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/reflection.h"

namespace hw::placement {
namespace {
const auto registration = io::registerComponent<Rotator>("Rotator");
}  // namespace

void Rotator::update() {
    m_Angle += engine().time().deltaTime * kDegreesPerSecond;
    transform().setRotation(math::euler(m_Angle, m_Angle, m_Angle));
}

}  // namespace hw::placement

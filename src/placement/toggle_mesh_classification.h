#pragma once
// ToggleMeshClassification: switches classification of the scanned room meshes on and off
// where the device scans meshes. The simulated device scans none, so the flag is only stored
// and UpdateMeshSubsystem() and enabling do nothing; the fields are kept for scenes that
// carry them. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace hw::ar {
class ARMeshManager;
}

namespace hw::placement {

class ToggleMeshClassification : public Behaviour {
public:
    Ref<ar::ARMeshManager> meshManager() const { return m_MeshManager; }
    void setMeshManager(Ref<ar::ARMeshManager> value) { m_MeshManager = std::move(value); }
    bool classificationEnabled() const { return m_ClassificationEnabled; }
    void setClassificationEnabled(bool value) { m_ClassificationEnabled = value; }

    // Hands the flag to the mesh subsystem; there is none on this platform.
    void UpdateMeshSubsystem() {}

private:
    friend struct ToggleMeshClassificationFields;
    Ref<ar::ARMeshManager> m_MeshManager;
    bool m_ClassificationEnabled = false;
};

}  // namespace hw::placement

// Instance validation and plane geometry.
#include "engine/device_instance.h"

#include "platform/base/lasterror.h"

namespace qv::engine {

// Turns the handle given to a hook back into its instance, trusting it only when the signatures at
// both ends of the struct match, and derives the plane geometry from the page. Plane rows follow
// the paper feed, so a rotated form swaps page width and height.
Instance* InstanceIfValid(DHPDEV handle) {
  auto* instance = static_cast<Instance*>(handle);
  if (!instance || instance->leadingSignature != kInstanceSignature ||
      instance->trailingSignature != kInstanceSignature)
    return nullptr;
  return instance;
}

Instance* ValidInstance(DHPDEV handle) {
  Instance* instance = InstanceIfValid(handle);
  if (!instance) SetLastError(ERROR_INVALID_PARAMETER);
  return instance;
}

Instance* InstanceOfSurface(SURFOBJ* surface) {
  return ValidInstance(surface ? surface->dhpdev : nullptr);
}

std::size_t PlaneColumns(const Instance& instance) {
  return static_cast<std::size_t>(instance.form.rotated ? instance.pageHeight : instance.pageWidth);
}

std::size_t PlaneRows(const Instance& instance) {
  return static_cast<std::size_t>(instance.form.rotated ? instance.pageWidth : instance.pageHeight);
}

// One bit per column, rounded up to whole bytes: 2401 columns take 301 bytes.
std::size_t PlaneBytesPerRow(const Instance& instance) { return (PlaneColumns(instance) + 7) / 8; }

std::size_t PlaneSize(const Instance& instance) { return PlaneRows(instance) * PlaneBytesPerRow(instance); }

bool VariableDataMode(const Instance& instance) { return instance.settings.priv.transfer == 1; }

}  // namespace qv::engine

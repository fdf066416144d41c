// STUB
namespace hueloupe {
int platformPlaceholder() { return 0; }
}  // namespace hueloupe

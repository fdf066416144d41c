// STUB
namespace hueloupe {
int uiPlaceholder() { return 0; }
}  // namespace hueloupe

/*
 * Holds one function that takes no arguments and returns zero.
 */
namespace veyra::headless {
int Placeholder() { return 0; }
}

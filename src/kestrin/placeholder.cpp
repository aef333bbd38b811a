namespace kestrin { int placeholder() { return 0; } }

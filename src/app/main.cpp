// Placeholder until the engine loop lands.
int main() { return 0; }

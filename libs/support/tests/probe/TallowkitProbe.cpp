// A program that links nothing but the support library; the tests start it
// with a command and look at what it leaves behind.
int main() { return 0; }

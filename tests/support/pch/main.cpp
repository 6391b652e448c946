// Builds the precompiled header that every test program shares; it runs nothing.
int main()
{
    return 0;
}
